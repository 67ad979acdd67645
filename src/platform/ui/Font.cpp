/*
 * Turns coloured runs of UTF-8 text into measured lines and RGBA images. Layout decodes the runs,
 * resolves their direction, picks a face for each code point, wraps whole words and puts each
 * line's segments in display order. Measure stops at the size of that layout, while Render draws
 * the same layout, so the two agree for equal input. Both draw on one cache of open fonts in Impl,
 * whose direction and script settings have to be set again before each use.
 */
#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/TextDirection.h"

namespace bumpfall {
namespace {

// Next code point of UTF-8 text at i; invalid bytes read as U+FFFD, one byte each.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte gives the number of bytes that follow; -1 marks a byte that cannot start a
    // character. For E2 82 AC, extra is 2, the mask 0x0F leaves 2, and the two steps below give
    // 0x82 and then 0x20AC.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc >> 6) != 2) {
            // Only the lead byte is skipped, so a valid character that starts right after it is
            // still read. Every path moves i forward, which the callers' loops depend on.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// One shaping unit: a single colour, face and direction.
struct Segment {
    std::string text;
    Rgba8 color;
    int font = 0;                  // index in the chain, 0 the display face
    int level = 0;                 // odd reads right to left
    const char* script = nullptr;  // shaping script of a right-to-left segment
    int width = 0;
};

struct Line {
    std::vector<Segment> segments;  // in display order, left to right
    int width = 0;
};

struct Laid {
    std::vector<Line> lines;
    int base = -1;  // the first face of the chain that opened; -1 when none did
};

// The font handle is shared by all segments of its face, and both settings stay on it. Call this
// before each measuring or drawing, or the text is shaped as the previous segment was. Without a
// script it sets Zzzz, the code for an unknown script, which clears an earlier one.
void SetShaping(TTF_Font* font, const Segment& s) {
    TTF_SetFontDirection(font, s.level % 2 == 1 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, s.script ? s.script : "Zzzz");
}

}  // namespace

struct FontLibrary::Impl {
    FontChain chain;
    bool ttfReady = false;
    std::map<std::tuple<int, int, int, int>, TTF_Font*>
        fonts;  // face, chain index, size, outline; null: missing
    std::set<std::string> reported;

    ~Impl() {
        // The fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [key, font] : fonts) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
        if (ttfReady) {
            TTF_Quit();
        }
    }

    int ChainSize() const { return 1 + static_cast<int>(chain.fallbacks.size()); }

    // Opens a font on first use and keeps ownership of it. Outlined and plain fonts are separate
    // handles, so drawing one does not change the settings of the other. Index 0 is the primary
    // face and index n is fallbacks[n - 1].
    TTF_Font* Get(FontFace face, int index, int size, int outline) {
        const auto key = std::make_tuple(static_cast<int>(face), index, size, outline);
        auto it = fonts.find(key);
        if (it != fonts.end()) {
            return it->second;
        }
        const FontFiles& files =
            index == 0 ? chain.primary : chain.fallbacks[static_cast<std::size_t>(index - 1)];
        const bool embolden = face == FontFace::Bold && files.bold.empty();
        const std::string& path = face == FontFace::Bold && !embolden ? files.bold : files.regular;
        TTF_Font* font = ttfReady && !path.empty() ? TTF_OpenFont(path.c_str(), size) : nullptr;
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            TTF_SetFontOutline(font, outline);
            if (embolden) {
                TTF_SetFontStyle(font, TTF_STYLE_BOLD);
            }
        } else if (ttfReady && reported.insert(path).second) {
            Log::Warning("Font file missing, its glyphs come from the other faces: " + path);
        }
        // A failed open is stored as null too, so the file is not tried again for this key.
        fonts[key] = font;
        return font;
    }

    // Stops at the first face that opens, which leaves the files after it untouched.
    int Base(FontFace face, int size) {
        for (int i = 0; i < ChainSize(); ++i) {
            if (Get(face, i, size, 0)) {
                return i;
            }
        }
        return -1;
    }

    // The face that draws cp: the preferred one if it can (keeps spaces and marks with their letters),
    // else the first of the chain that has it; -1 when none has.
    int Pick(FontFace face, int size, std::uint32_t cp, int preferred) {
        // A preferred index must belong to a face that has already opened at this size, as its
        // font is not checked for null here.
        if (preferred >= 0 && TTF_GlyphIsProvided32(Get(face, preferred, size, 0), cp)) {
            return preferred;
        }
        for (int i = 0; i < ChainSize(); ++i) {
            TTF_Font* font = Get(face, i, size, 0);
            if (font && TTF_GlyphIsProvided32(font, cp)) {
                return i;
            }
        }
        return -1;
    }

    int Width(TTF_Font* font, const Segment& s) {
        int w = 0;
        int h = 0;
        if (!font || s.text.empty()) {
            return 0;
        }
        SetShaping(font, s);
        // TTF_SizeUTF8 returns 0 on success; a segment that cannot be measured takes no room.
        return TTF_SizeUTF8(font, s.text.c_str(), &w, &h) == 0 ? w : 0;
    }

    // Lines of segments broken at newlines and, past wrapWidth, at spaces; each line then in display order.
    Laid Layout(const std::vector<TextRun>& runs, const TextStyle& style) {
        Laid laid;
        laid.base = Base(style.face, style.pixelSize);
        if (laid.base < 0) {
            return laid;
        }
        // A code point with the run and byte range it came from, so that its original bytes and
        // colour can be used later.
        struct Item {
            std::uint32_t cp;
            const TextRun* run;
            std::size_t start;
            std::size_t length;
        };
        std::vector<Item> items;
        for (const TextRun& run : runs) {
            std::size_t i = 0;
            while (i < run.text.size()) {
                const std::size_t start = i;
                const std::uint32_t cp = NextCodePoint(run.text, i);
                items.push_back({cp, &run, start, i - start});
            }
        }
        std::vector<int> levels(items.size(), 0);
        std::vector<std::uint32_t> paragraphText;
        // Runs one step past the end to close the last paragraph. For "ab\ncd", the levels of "ab"
        // are copied to index 0 at k = 2 and those of "cd" to index 3 at k = 5; the newline itself
        // keeps level 0.
        for (std::size_t k = 0, paragraph = 0; k <= items.size(); ++k) {
            if (k == items.size() || items[k].cp == '\n') {
                const std::vector<int> resolved = ResolveLevels(paragraphText);
                std::copy(resolved.begin(), resolved.end(),
                          levels.begin() + static_cast<std::ptrdiff_t>(paragraph));
                paragraphText.clear();
                paragraph = k + 1;
            } else {
                paragraphText.push_back(items[k].cp);
            }
        }
        // Words (with their trailing space) are the unit of wrapping; each word is split into segments.
        struct Word {
            std::vector<Segment> parts;
            int width = 0;
            bool newline = false;
        };
        std::vector<Word> words;
        Word word;
        const auto flushWord = [&] {
            if (!word.parts.empty() || word.newline) {
                words.push_back(std::move(word));
            }
            word = Word{};
        };
        int lastFont = -1;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Item& item = items[k];
            if (item.cp == '\n') {
                flushWord();
                // A newline becomes a word of its own with no parts, so two in a row leave an
                // empty line between them.
                word.newline = true;
                flushWord();
                continue;
            }
            if (item.cp >= 0x1F3FB && item.cp <= 0x1F3FF) {
                continue;  // skin tones: the emoji face is monochrome and would draw them as swatches
            }
            const bool neutral = ClassOf(item.cp) == BidiClass::Neutral;
            // Neutral characters such as spaces try the face of the character before them, which
            // keeps them from splitting a segment. Others search the chain from its start.
            int font = Pick(style.face, style.pixelSize, item.cp, neutral ? lastFont : -1);
            if (font < 0) {
                if (IsDefaultIgnorable(item.cp)) {
                    continue;
                }
                font = laid.base;  // nothing draws it: the display face's box
            }
            lastFont = font;
            const int level = levels[k];
            const char* script = RightToLeftScript(item.cp);
            // A neutral character takes the script of the segment before it when the levels match,
            // so punctuation inside right-to-left text does not break the shaping unit.
            if (!script && neutral && !word.parts.empty() && word.parts.back().level == level) {
                script = word.parts.back().script;
            }
            // Scripts are compared by address, so segments join only if RightToLeftScript returns
            // the same pointer for the same script.
            if (word.parts.empty() || word.parts.back().font != font || word.parts.back().level != level ||
                word.parts.back().script != script || !(word.parts.back().color == item.run->color)) {
                word.parts.push_back({{}, item.run->color, font, level, script, 0});
            }
            word.parts.back().text.append(item.run->text, item.start, item.length);
            if (item.cp == ' ') {
                flushWord();
            }
        }
        flushWord();
        // There is at least one line even for empty text; SizeOf recognises that single line
        // without segments as empty.
        laid.lines.resize(1);
        for (Word& w : words) {
            if (w.newline) {
                laid.lines.emplace_back();
                continue;
            }
            for (Segment& s : w.parts) {
                s.width = Width(Get(style.face, s.font, style.pixelSize, 0), s);
                w.width += s.width;
            }
            Line& line = laid.lines.back();
            // With wrapWidth 300, a line of 250 and a word of 60 make 310, so the word starts a
            // new line. The check for a line width above 0 leaves a word that is too wide whole on
            // its own line, without an empty line before it.
            if (style.wrapWidth > 0 && line.width > 0 && line.width + w.width > style.wrapWidth) {
                laid.lines.emplace_back();
            }
            for (Segment& s : w.parts) {
                // Uses back() again, since emplace_back may have moved the lines and left the
                // reference above dangling.
                laid.lines.back().segments.push_back(std::move(s));
            }
            laid.lines.back().width += w.width;
        }
        // Ordering has to follow wrapping, because it depends on which segments ended up on the
        // same line.
        for (Line& line : laid.lines) {
            std::vector<int> segmentLevels;
            for (const Segment& s : line.segments) {
                segmentLevels.push_back(s.level);
            }
            std::vector<Segment> shown;
            for (std::size_t index : VisualOrder(segmentLevels)) {
                shown.push_back(std::move(line.segments[index]));
            }
            line.segments = std::move(shown);
        }
        return laid;
    }

    // Taken from the base face alone, so lines stay evenly spaced whichever fallbacks they
    // contain.
    int LineHeight(const TextStyle& style, int base) {
        TTF_Font* font = Get(style.face, base, style.pixelSize, 0);
        return font ? static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)) : 0;
    }

    TextSize SizeOf(const Laid& laid, const TextStyle& style) {
        if (laid.base < 0 || (laid.lines.size() == 1 && laid.lines[0].segments.empty())) {
            return {};
        }
        int width = 0;
        for (const Line& l : laid.lines) {
            width = std::max(width, l.width);
        }
        return {width + 2 * style.outlineWidth,
                LineHeight(style, laid.base) * static_cast<int>(laid.lines.size()) + 2 * style.outlineWidth};
    }
};

FontChain FontChain::Default() {
    const std::string root = "/usr/share/fonts/truetype/";
    return {{root + "quicksand/Quicksand-Medium.ttf", root + "quicksand/Quicksand-Bold.ttf"},
            {{root + "dejavu/DejaVuSans.ttf", root + "dejavu/DejaVuSans-Bold.ttf"},
             {root + "wqy/wqy-microhei.ttc", ""},
             {root + "ancient-scripts/Symbola_hint.ttf", ""}}};
}

FontLibrary::FontLibrary() : FontLibrary(FontChain::Default()) {}

FontLibrary::FontLibrary(FontChain chain) : impl(std::make_unique<Impl>()) {
    impl->chain = std::move(chain);
    // If this fails, no font is ever opened, Base gives -1 and each layout comes out empty.
    impl->ttfReady = TTF_Init() == 0;
}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Instance() {
    return Engine::Current().Service<FontLibrary>();
}

bool FontLibrary::Available() const {
    return impl->Base(FontFace::Bold, 16) >= 0;
}

TextSize FontLibrary::Measure(const std::vector<TextRun>& runs, const TextStyle& style) {
    if (style.pixelSize <= 0) {
        return {};
    }
    return impl->SizeOf(impl->Layout(runs, style), style);
}

// Counts every occurrence, not distinct characters. An invalid byte is looked up as U+FFFD.
int FontLibrary::MissingGlyphs(const std::string& text, FontFace face) {
    int missing = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint32_t cp = NextCodePoint(text, i);
        if (cp != '\n' && !IsDefaultIgnorable(cp) && impl->Pick(face, 16, cp, -1) < 0) {
            ++missing;
        }
    }
    return missing;
}

namespace {

// Draws an SDL_ttf surface over the image at (x, y), blending by alpha.
void Composite(TextImage& image, SDL_Surface* glyphs, int x, int y) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    if (!s) {
        return;
    }
    for (int row = 0; row < s->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= image.height) {
            continue;
        }
        // Rows are stepped by pitch, which may be larger than width times 4.
        const auto* src = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= image.width) {
                continue;
            }
            const std::uint8_t* p = src + col * 4;
            std::uint8_t* d = &image.pixels[static_cast<std::size_t>((ty * image.width + tx) * 4)];
            const float sa = p[3] / 255.0f;
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            // Both pixels are fully transparent here; going on would divide by zero.
            if (oa <= 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // Colours are stored without alpha multiplied in, so the weighted sum is divided
                // by the resulting alpha. With sa and da both 0.5, oa is 0.75 and a channel of 200
                // over 100 becomes (100 + 25) / 0.75, about 167.
                d[c] = static_cast<std::uint8_t>(std::lround((p[c] * sa + d[c] * da * (1 - sa)) / oa));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
    SDL_FreeSurface(s);
}

}  // namespace

TextImage FontLibrary::Render(const std::vector<TextRun>& runs, const TextStyle& style) {
    TextImage image;
    if (style.pixelSize <= 0) {
        return image;
    }
    const Laid laid = impl->Layout(runs, style);
    const TextSize size = impl->SizeOf(laid, style);
    if (size.width <= 0 || size.height <= 0) {
        return image;
    }
    image.width = size.width;
    image.height = size.height;
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height * 4), 0);
    const int lineHeight = impl->LineHeight(style, laid.base);
    // The anchors are listed in rows of three, so MiddleRight, value 5, gives 2. The vertical part
    // has no effect here, as the image is exactly as tall as the text.
    const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int o = style.outlineWidth;
    const int baseAscent = TTF_FontAscent(impl->Get(style.face, laid.base, style.pixelSize, 0));
    for (std::size_t li = 0; li < laid.lines.size(); ++li) {
        const Line& line = laid.lines[li];
        // For an image 124 wide with an outline of 2, a line of 90 starts at 2 when left aligned,
        // 17 when centred and 32 when right aligned.
        int x = o + (column == 0   ? 0
                     : column == 1 ? (size.width - 2 * o - line.width) / 2
                                   : size.width - 2 * o - line.width);
        const int top = o + static_cast<int>(li) * lineHeight;
        for (const Segment& s : line.segments) {
            TTF_Font* font = impl->Get(style.face, s.font, style.pixelSize, 0);
            // Puts every face on the base face's baseline: with ascents of 40 and 36 the smaller
            // one starts 4 pixels lower.
            const int y = top + baseAscent - TTF_FontAscent(font);
            if (o > 0) {
                TTF_Font* outlined = impl->Get(style.face, s.font, style.pixelSize, o);
                // The outline fades with the text: an outline alpha of 255 and a text alpha of 128
                // give 128.
                const SDL_Color oc{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                                   static_cast<Uint8>(style.outlineColor.a * s.color.a / 255)};
                if (outlined) {
                    SetShaping(outlined, s);
                }
                if (SDL_Surface* outline =
                        outlined ? TTF_RenderUTF8_Blended(outlined, s.text.c_str(), oc) : nullptr) {
                    // The outlined glyphs extend o pixels further on each side, so they start that
                    // much earlier to sit around the fill, which is drawn over them next.
                    Composite(image, outline, x - o, y - o);
                    SDL_FreeSurface(outline);
                }
            }
            const SDL_Color c{s.color.r, s.color.g, s.color.b, s.color.a};
            SetShaping(font, s);
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, s.text.c_str(), c)) {
                Composite(image, glyphs, x, y);
                SDL_FreeSurface(glyphs);
            }
            x += s.width;
        }
    }
    return image;
}

}  // namespace bumpfall
