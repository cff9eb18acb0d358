// Label.cpp — font selection through the atlas cache, layout into per-page quads (shadow, then
// outline, then fill, so each page stays one draw), colours, and drawing.
#include "engine/nodes/Label.h"

#include "engine/nodes/LabelUtf8.h"
#include "engine/platform/Log.h"
#include "engine/platform/NodeFacts.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/FontAtlas.h"
#include "engine/textures/FontAtlasCache.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Turns a string and a font choice into textured quads in three stages. updateContent gathers
// letter metrics, has layOutLabel place the characters and builds quads in node space; updateColor
// writes the vertex colours into them; draw makes transformed copies and queues the commands. A
// setter enters at the stage it affects, so new text or a new font starts at updateContent and a
// new text colour at updateColor. The stages share _batches, and _worldQuadsDirty tells draw that
// its copies are out of date.
constexpr const char* kTag = "Label";
// Quads per render command: well inside the renderer's 16-bit indices.
constexpr std::size_t kQuadsPerCommand = 4096;

// Adding 127 before the division rounds to the nearest value instead of down: 3 * 128 = 384 gives
// 511 / 255 = 2, where plain division gives 1. The operands are promoted to int, so the product
// cannot overflow, and 255 leaves the other factor unchanged.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color4B vertexColor(Color4B color, uint8_t opacity, bool premultiplied) {
    // Alpha comes first because the premultiplied branch scales by the final alpha: white with
    // alpha 128 at opacity 128 becomes alpha 64, and then r, g and b become 64 too.
    color.a = multiply(color.a, opacity);
    if (premultiplied) {
        color.r = multiply(color.r, color.a);
        color.g = multiply(color.g, color.a);
        color.b = multiply(color.b, color.a);
    }
    return color;
}

}  // namespace

// The quads of one atlas page together with what draw derives from them. quads[i] and roles[i]
// describe the same quad, so the two vectors must grow together. worldQuads is a transformed copy
// that the commands are initialised from, and the batch owns both.
struct Label::PageBatch {
    int page = 0;
    std::vector<V2F_C4B_T2F_Quad> quads;  // node space
    std::vector<QuadRole> roles;
    std::vector<V2F_C4B_T2F_Quad> worldQuads;
    std::vector<std::unique_ptr<QuadCommand>> commands;
};

// --- Creation ---

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createTTF({fontFile, fontSize, 0}, text, hAlignment, 0, dimensions, vAlignment);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    return createTTF(config, text, hAlignment, maxLineWidth, Size(), TextVAlignment::TOP);
}

Label* Label::createTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth, const Size& dimensions, TextVAlignment vAlignment) {
    // Must be caught here: setTTFConfig returns true for an empty path, so the check on its result
    // would not stop it.
    if (config.fontFilePath.empty()) {  // setTTFConfig would take it for the system font
        log(kTag, "createWithTTF: no font file given");
        return nullptr;
    }
    Label* label = create();
    if (!label->setTTFConfig(config)) return nullptr;  // the pool frees it
    label->_dimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->_maxLineWidth = std::max(0.f, maxLineWidth);
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = create();
    // Name and size have to be in place before systemAtlas(), which reads them from the fields.
    label->_systemFontName = fontName;
    label->_systemFontSize = fontSize;
    if (!label->useAtlas(label->systemAtlas(), Type::SYSTEM_FONT)) return nullptr;
    label->_dimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label->setBMFontFilePath(fntFile, imageOffset)) return nullptr;
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = std::max(0.f, maxLineWidth);
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    // Scene dumps show a label's text; registered with the first label, so only users of labels pay.
    static const bool inspected = [] {
        // The callback receives plain Node references, so the cast picks out the labels and leaves
        // the facts of other nodes alone.
        addNodeInspector([](const Node& node, NodeFacts& facts) {
            if (auto* label = dynamic_cast<const Label*>(&node)) facts.text = label->getString();
        });
        return true;
    }();
    (void)inspected;
    setAnchorPoint(Vec2::anchorMiddle());
    return true;  // the system font is looked up when there is text to show
}

// Defined here because the header only forward-declares PageBatch, and destroying the unique_ptrs
// in _batches needs the complete type.
Label::~Label() = default;

// --- Font ---

FontAtlas* Label::systemAtlas() const {
    // The outline size comes from _ttfConfig even for system fonts, so an outline set earlier
    // carries over when the font name or size changes.
    return FontAtlasCache::getFontAtlasSystem(_systemFontName, _systemFontSize, _ttfConfig.outlineSize);
}

// The common last step of a font change. A null atlas returns before any field is touched;
// otherwise the quads must be rebuilt, since their texture coordinates and page numbers belong to
// the previous atlas.
bool Label::useAtlas(FontAtlas* atlas, Type type) {
    if (!atlas) return false;
    _atlas = atlas;
    _type = type;
    updateContent();
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    if (config.fontFilePath.empty()) {  // no file: the same settings on the system font
        // Stored before the size is set, because systemAtlas() takes the outline size from it.
        _ttfConfig = config;
        setSystemFontSize(config.fontSize);
        return true;
    }
    FontAtlas* atlas =
        FontAtlasCache::getFontAtlasTTF(config.fontFilePath, config.fontSize, config.outlineSize);
    if (!atlas) {
        log(kTag, "font '%s' at size %g cannot be used; the label keeps its font",
            config.fontFilePath.c_str(), config.fontSize);
        return false;
    }
    // Only reached with an atlas in hand, so a font that fails to load leaves the old
    // configuration readable through getTTFConfig().
    _ttfConfig = config;
    return useAtlas(atlas, Type::TTF);
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    FontAtlas* atlas = FontAtlasCache::getFontAtlasBMFont(fntFile, imageOffset);
    if (!atlas) {
        log(kTag, "bitmap font '%s' cannot be used; the label keeps its font", fntFile.c_str());
        return false;
    }
    _bmFontPath = fntFile;
    _bmImageOffset = imageOffset;
    // A bitmap font has no use for these settings. Clearing the outline size also means that a
    // later switch to the system font starts without an outline.
    _ttfConfig.fontFilePath.clear();
    _ttfConfig.outlineSize = 0;
    return useAtlas(atlas, Type::BMFONT);
}

void Label::setSystemFontName(const std::string& fontName) {
    _systemFontName = fontName;
    _ttfConfig.fontFilePath.clear();
    useAtlas(systemAtlas(), Type::SYSTEM_FONT);
}

void Label::setSystemFontSize(float fontSize) {
    // The lookup reads _systemFontSize, so the new size goes in first and the old one is kept for
    // putting back when no atlas is found.
    float previous = std::exchange(_systemFontSize, fontSize);
    if (useAtlas(systemAtlas(), Type::SYSTEM_FONT)) {
        _ttfConfig.fontFilePath.clear();
        return;
    }
    _systemFontSize = previous;
    log(kTag, "system font size %g cannot be used; the label keeps its font", fontSize);
}

// --- Text, area, alignment ---

void Label::setString(const std::string& text) {
    // Compares the raw bytes, which saves decoding and layout when a caller sets the same text
    // again, for instance every frame.
    if (text == _utf8Text) return;
    _utf8Text = text;
    _text = decodeUtf8(text);
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, which the layout reads as "sized by the text".
    _dimensions = {std::max(0.f, width), std::max(0.f, height)};
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.f, width);
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeightOverride = std::max(0.f, height);
    updateContent();
}

float Label::getLineHeight() const {
    if (_lineHeightOverride > 0) return _lineHeightOverride;
    return _atlas ? _atlas->getLineHeight() : 0;
}

// --- Look ---

void Label::setTextColor(const Color4B& color) {
    // Colour does not move any letter, so the existing quads are recoloured without a new layout.
    _textColor = color;
    updateColor();
}

void Label::enableOutline(const Color4B& color, int size) {
    // Checked before anything is stored, so the call leaves a bitmap-font label entirely
    // unchanged.
    if (_type == Type::BMFONT) {
        log(kTag, "bitmap-font labels have no outline; ignored");
        return;
    }
    _outlineColor = color;
    // Outlines are part of the atlas, so a different size needs another atlas, while the same size
    // only needs the new colour. A size of 0 or less keeps the current one and still changes the
    // colour.
    if (size != _ttfConfig.outlineSize && size > 0) {
        // Works on a copy so that setTTFConfig decides whether the new size is stored.
        TTFConfig config = _ttfConfig;
        config.outlineSize = size;
        if (_type == Type::TTF) {
            setTTFConfig(config);
        } else {
            _ttfConfig.outlineSize = size;
            useAtlas(systemAtlas(), Type::SYSTEM_FONT);
        }
    }
    // Needed when the size stayed the same; a change of atlas has already coloured the quads
    // through updateContent.
    updateColor();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    // The shadow is made of extra quads, so switching it on takes a full rebuild and not just new
    // colours.
    updateContent();
}

// --- Layout ---

Label::PageBatch& Label::batchFor(int page) {
    // A linear search over the pages used so far. The batches live on the heap, so a returned
    // reference survives _batches growing.
    for (auto& batch : _batches)
        if (batch->page == page) return *batch;
    _batches.push_back(std::make_unique<PageBatch>());
    _batches.back()->page = page;
    return *_batches.back();
}

void Label::addQuad(PageBatch& batch, QuadRole role, const Rect& pageRect, float x, float top) {
    // Texture coordinates are fractions of the page: on a page 512 wide, a rect from x 128 to 192
    // gives u1 = 0.25 and u2 = 0.375. v grows downwards in the page while y grows upwards in the
    // node, hence v1 (the smaller) at the top corners. Colours stay empty until updateColor fills
    // them.
    Size page = _atlas->getPageSize();
    float u1 = pageRect.getMinX() / page.width, u2 = pageRect.getMaxX() / page.width;
    float v1 = pageRect.getMinY() / page.height, v2 = pageRect.getMaxY() / page.height;
    float x2 = x + pageRect.size.width, bottom = top - pageRect.size.height;
    V2F_C4B_T2F_Quad quad;
    quad.bl = {{x, bottom}, {}, {u1, v2}};
    quad.br = {{x2, bottom}, {}, {u2, v2}};
    quad.tl = {{x, top}, {}, {u1, v1}};
    quad.tr = {{x2, top}, {}, {u2, v1}};
    batch.quads.push_back(quad);
    batch.roles.push_back(role);
}

void Label::updateContent() {
    // Drops the old quads together with their commands before anything else, so the early return
    // below leaves a label with nothing to draw.
    _batches.clear();
    _worldQuadsDirty = true;
    // Without an installed font the label measures nothing and draws nothing, but keeps working.
    if (!_atlas && _type == Type::SYSTEM_FONT && !_text.empty()) _atlas = systemAtlas();
    if (!_atlas) {
        _lineCount = 0;
        setContentSize(_dimensions);
        return;
    }
    LabelLayoutInput input;
    input.text = &_text;
    // Both arrays run parallel to the text and start at zero, which is what skipped control
    // characters keep.
    input.advances.resize(_text.size());
    input.kerningBefore.resize(_text.size());
    std::vector<const FontLetter*> letters(_text.size(), nullptr);
    for (std::size_t i = 0; i < _text.size(); ++i) {
        if (_text[i] < U' ') continue;  // controls ("\n" included) take no room and draw nothing
        letters[i] = _atlas->getLetter(_text[i]);
        // A character the atlas has no letter for gets no width, and its null entry in letters
        // keeps it from being drawn.
        input.advances[i] = letters[i] ? letters[i]->advance : 0;
        if (i > 0) input.kerningBefore[i] = _atlas->getKerning(_text[i - 1], _text[i]);
    }
    input.lineHeight = getLineHeight();
    // A width in the dimensions takes precedence: with 200 there and a maximum line width of 120,
    // lines wrap at 200.
    input.wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    input.dimensions = _dimensions;
    input.hAlignment = _hAlignment;
    input.vAlignment = _vAlignment;
    LabelLayoutResult layout = layOutLabel(input);

    // Runs once per layer over the same placement. Later quads of a batch cover earlier ones, so
    // the order of the calls below is the painting order within a page.
    auto addPass = [&](QuadRole role, Vec2 shift) {
        for (const LabelLayoutResult::Placed& placed : layout.placed) {
            // Placed characters carry their index because the layout leaves some out, such as "\n"
            // and spaces dropped at a wrap.
            const FontLetter* letter = letters[placed.index];
            if (!letter || letter->page < 0) continue;
            // The shadow uses the fill picture, not the outline one.
            const FontLetter::Picture& picture = role == QuadRole::Outline ? letter->outline : letter->fill;
            if (picture.empty()) continue;
            // The pen marks the top of the line and offsetY counts down from it. Pen (10, 40),
            // offsets (1, 6) and a shadow shift of (2, -2) put the quad's left at 13 and its top
            // at 32.
            addQuad(batchFor(letter->page), role, picture.rect, placed.pen.x + picture.offsetX + shift.x,
                    placed.pen.y - picture.offsetY + shift.y);
        }
    };
    if (_shadowEnabled) addPass(QuadRole::Shadow, {_shadowOffset.width, _shadowOffset.height});
    if (_atlas->hasOutline()) addPass(QuadRole::Outline, {});
    addPass(QuadRole::Fill, {});

    _lineCount = layout.lineCount;
    setContentSize(layout.contentSize);
    // Has to come last: the new quads have no colour until this runs.
    updateColor();
}

// --- Colour and drawing ---

void Label::updateColor() {
    if (!_atlas) return;
    // Only r, g and b are tinted here; the text's own alpha passes through and meets the node's
    // opacity in vertexColor.
    Color4B fill{multiply(_textColor.r, _displayedColor.r), multiply(_textColor.g, _displayedColor.g),
                 multiply(_textColor.b, _displayedColor.b), _textColor.a};
    for (auto& batch : _batches) {
        bool premultiplied = _atlas->hasPremultipliedAlpha(batch->page);
        // The node's colour tints the letters only: a tinted outline would vanish into them.
        const Color4B colors[] = {vertexColor(_shadowColor, _displayedOpacity, premultiplied),
                                  vertexColor(_outlineColor, _displayedOpacity, premultiplied),
                                  vertexColor(fill, _displayedOpacity, premultiplied)};
        for (std::size_t q = 0; q < batch->quads.size(); ++q) {
            Color4B color = colors[static_cast<int>(batch->roles[q])];
            V2F_C4B_T2F_Quad& quad = batch->quads[q];
            quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
        }
    }
    // The world copies hold colours as well as positions, so draw has to copy again.
    _worldQuadsDirty = true;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    // Batches are only built with an atlas, so past this point _atlas is not null.
    if (_batches.empty()) return;
    bool refresh = (flags & kTransformDirty) || _worldQuadsDirty;
    _worldQuadsDirty = false;
    GLProgram* program = _atlas->getProgram();
    for (auto& batch : _batches) {
        if (refresh) {
            // Starts from the node-space quads each time; transforming the previous world quads
            // would apply the transform twice. This happens before the texture check, so a skipped
            // page is still up to date after the flag is cleared.
            batch->worldQuads = batch->quads;
            for (V2F_C4B_T2F_Quad& quad : batch->worldQuads)
                for (V2F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
                    corner->vertices = transform.apply(corner->vertices);
        }
        Texture2D* texture = _atlas->getPageTexture(batch->page);
        if (!texture || !program) continue;
        const BlendFunc& blend = _atlas->hasPremultipliedAlpha(batch->page)
                                     ? BlendFunc::ALPHA_PREMULTIPLIED
                                     : BlendFunc::ALPHA_NON_PREMULTIPLIED;
        // Rounds up: 5000 quads need (5000 + 4095) / 4096 = 2 commands, holding 4096 and 904.
        // Command objects are reused from frame to frame.
        std::size_t commandCount = (batch->worldQuads.size() + kQuadsPerCommand - 1) / kQuadsPerCommand;
        while (batch->commands.size() < commandCount)
            batch->commands.push_back(std::make_unique<QuadCommand>());
        for (std::size_t c = 0; c < commandCount; ++c) {
            std::size_t first = c * kQuadsPerCommand;
            auto count = static_cast<unsigned>(std::min(kQuadsPerCommand, batch->worldQuads.size() - first));
            // Set up on every draw, even without a refresh, so the current z order, texture and
            // program are used.
            batch->commands[c]->init(_globalZOrder, texture->getName(), program, blend,
                                     &batch->worldQuads[first], count);
            renderer->addCommand(batch->commands[c].get());
        }
    }
}

}  // namespace engine
