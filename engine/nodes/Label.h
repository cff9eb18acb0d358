// Label.h — a node that draws text: TrueType fonts from the assets, installed fonts by family name
// (fontconfig), or bitmap fonts (.fnt). Fixed or automatic dimensions, alignment, line breaks and
// wrapping, outline, shadow, text colour under the node's colour and opacity. The content size
// follows the text as soon as it changes. Letters come from a font atlas shared with every label
// of the same font and size; they draw as quads, one command per atlas page.
#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/LabelLayout.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/TrianglesCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontAtlas;

struct TTFConfig {
    std::string fontFilePath;  // empty: the label uses its system font
    float fontSize = 12;
    int outlineSize = 0;  // pixels; 0 for none
};

class Label : public Node {
public:
    enum class Type { TTF, SYSTEM_FONT, BMFONT };

    // An empty label in the default system font; never null.
    static Label* create();
    // Null (logged) when the font file cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    // `fontName` is a family ("Arial"; "" for the default); any installed font stands in for one
    // that is missing. Null (logged) only when no font is installed at all.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null (logged) when the .fnt file or one of its pictures is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());

    bool init() override;
    ~Label() override;

    Type getLabelType() const { return _type; }

    // --- Font. A failed change is logged and leaves the label as it was. ---
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2());
    // These switch the label to its system font.
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }

    // --- Text. UTF-8; bytes that are not UTF-8 are skipped. ---
    void setString(const std::string& text);
    const std::string& getString() const { return _utf8Text; }
    int getStringLength() const { return static_cast<int>(_text.size()); }
    int getStringNumLines() const { return _lineCount; }

    // --- Area and alignment. A zero side of the dimensions follows the text. ---
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Wraps lines longer than this when the dimensions have no width; 0 for no wrapping.
    void setMaxLineWidth(float width);
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // Distance between baselines in points; the font's own until set (a value <= 0 goes back to it).
    void setLineHeight(float height);
    float getLineHeight() const;

    // --- Look. ---
    // Multiplies with the node's displayed colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // TrueType and system fonts only (logged and ignored for bitmap fonts); `size` in pixels.
    void enableOutline(const Color4B& color, int size = 1);
    const Color4B& getOutlineColor() const { return _outlineColor; }
    // A copy of the letters under them, moved by `offset` points; blur is not drawn.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blur = 0);
    bool isShadowEnabled() const { return _shadowEnabled; }

    // The atlas the letters come from (null when no font could be loaded).
    FontAtlas* getFontAtlas() const { return _atlas.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    enum class QuadRole : uint8_t { Shadow, Outline, Fill };
    struct PageBatch;

    // Takes the atlas if there is one; false keeps the current font.
    bool useAtlas(FontAtlas* atlas, Type type);
    FontAtlas* systemAtlas() const;
    // Lays the text out again and rebuilds the quads; the content size follows.
    void updateContent();
    PageBatch& batchFor(int page);
    void addQuad(PageBatch& batch, QuadRole role, const Rect& pageRect, float x, float top);
    static Label* createTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth, const Size& dimensions, TextVAlignment vAlignment);

    Type _type = Type::SYSTEM_FONT;
    TTFConfig _ttfConfig;
    std::string _systemFontName;
    float _systemFontSize = 12;
    std::string _bmFontPath;
    Vec2 _bmImageOffset;
    RefPtr<FontAtlas> _atlas;

    std::string _utf8Text;
    std::u32string _text;
    int _lineCount = 0;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _lineHeightOverride = 0;

    Color4B _textColor;
    Color4B _outlineColor;
    bool _shadowEnabled = false;
    Color4B _shadowColor;
    Size _shadowOffset;

    std::vector<std::unique_ptr<PageBatch>> _batches;  // in page order of first use
    bool _worldQuadsDirty = true;
};

}  // namespace engine
