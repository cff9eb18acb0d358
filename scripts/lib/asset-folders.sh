# Sourced by play, lookbook and tour: the asset folders as host arguments. VELORINE_ASSETS holds a
# designer's folders separated by ':' (searched first, in that order); the generated pack comes
# last, so whatever they lack is still found. A missing folder stops the command: a typo would
# otherwise show the old art and look like success.
asset_args=()
if [ -n "${VELORINE_ASSETS:-}" ]; then
    IFS=: read -r -a asset_folders <<< "$VELORINE_ASSETS"
    for folder in "${asset_folders[@]}"; do
        [ -n "$folder" ] || continue
        if [ ! -d "$folder" ]; then
            echo "VELORINE_ASSETS: no folder $folder" >&2
            exit 2
        fi
        asset_args+=(--assets "$folder")
    done
fi
asset_args+=(--assets build/assets)
