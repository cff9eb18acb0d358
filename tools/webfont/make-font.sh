#!/usr/bin/env bash
# The pack's font for a page, which has no installed fonts: the face the desktop draws the game's
# labels with (Noto Sans CJK SC, fontconfig's pick for Chinese), cut down to printable ASCII and
# every other character the game's texts use (its sources and the pack's text files).
# Usage: make-font.sh SOURCE_ROOT PACK_DIR OUT.otf
set -euo pipefail
root=$1 pack=$2 out=$3
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
face=2  # Noto Sans CJK SC in Debian's collection
characters=$(mktemp)
trap 'rm -f "$characters"' EXIT
{
    /usr/bin/python3 -c 'print("".join(chr(c) for c in range(32, 127)))'
    cat "$root"/framework/*/*.cpp "$root"/components/*.cpp "$root"/app/*.cpp "$root"/game/*.cpp 2>/dev/null
    find "$pack" -name '*.json' -o -name '*.plist' -o -name '*.xml' -o -name '*.txt' | xargs cat
} >"$characters"
tmp=$out.tmp
/usr/bin/python3 -m fontTools.subset "$font" --font-number=$face --text-file="$characters" \
    --layout-features='*' --output-file="$tmp"
mv "$tmp" "$out"
