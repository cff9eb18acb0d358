// ZKLayoutPreview.h — the symbol the desktop host looks up in libvelorine.so to preview a layout
// file (`--view layout.json [--anim NAME]`): the host holds no framework code of its own.
#pragma once

namespace engine {
class Node;
}

// The layout layer of `file` (autoreleased), playing `animation` in a loop when it is not empty;
// null (logged) when the file is not a layout. The names of its animations are logged.
extern "C" __attribute__((visibility("default"))) engine::Node* velorine_layout_preview(const char* file,
                                                                                       const char* animation);

// The name the host passes to dlsym.
inline constexpr const char* kLayoutPreviewEntryName = "velorine_layout_preview";
using LayoutPreviewFunction = engine::Node* (*)(const char* file, const char* animation);
