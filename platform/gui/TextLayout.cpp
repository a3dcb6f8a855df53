/*
 * Lays out styled text as lines and textured quads inside a box, with y growing upwards from its
 * bottom edge. Builder::Shape must run first, since it fills the characters and glyph items that
 * the later steps index. Break then splits the items into ranges, Place gives each glyph a pen
 * position and Cut trims what does not fit. Build runs the breaking twice, unwrapped for the
 * preferred width and then as the settings ask for the lines shown, and finally aligns each line
 * and looks up its glyphs in the atlas.
 */
#include "platform/gui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gui/ArrowFont.h"
#include "platform/gui/RichText.h"

namespace gs {

namespace {

constexpr char32_t kEllipsis = 0x2026;
// Slack on width comparisons, so that a text measured at its preferred width fits it.
constexpr float kSlack = 0.01f;

// One shaped glyph in logical order, sizes in pixels.
struct Item {
    GlyphKey key;
    // Index into Builder::chars, where the glyph's bold, margin and indent are found.
    std::uint32_t character = 0;
    float advance = 0.0f;
    // Kept apart from the advance so that spacing after the last glyph counts neither in the wrap
    // test nor in the line's width.
    float spacing = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Takes up room but makes no quad and does not extend the ink.
    bool space = false;
    bool lineBreak = false;
};

// Half-open span of indices into Builder::items. An empty span is a blank line, and its begin may
// equal items.size() after a trailing line break.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct PlacedItem {
    Item item;
    // Horizontal position before alignment and before the glyph's own offset.
    float pen = 0.0f;
};

struct PlacedLine {
    std::vector<PlacedItem> items;
    float start = 0.0f;
    float right = 0.0f;  // right edge of the box the line is aligned in
    // End of the advance of the last item that is not a space, so trailing spaces do not shift
    // centred or right-aligned text.
    float inkRight = 0.0f;

    float Width() const { return std::max(0.0f, inkRight - start); }
};

// The steps of one layout: shaping, line breaking, placing and cutting lines.
class Builder {
public:
    // The fonts and settings are held by reference and must outlive the builder. A negative font
    // size counts as 0.
    Builder(const FontLibrary& fonts, const TextSettings& settings, float width)
        : fonts(fonts), settings(settings), width(width), size(float(std::max(settings.fontSize, 0))) {}

    const FontLibrary& fonts;
    const TextSettings& settings;
    float width;
    // Font size in pixels.
    float size;
    // Characters no font could show.
    int missing = 0;
    // The characters after the tags are read, and their shaped glyphs with line breaks.
    std::vector<StyledChar> chars;
    std::vector<Item> items;

    // Reads the text and shapes it run by run, each run one source of the fallback chain.

    void Shape(std::string_view text) {
        chars = RichText::Parse(text, settings.richText, settings.fontStyle == FontStyle::BOLD, size);
        std::vector<char32_t> codePoints(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i) codePoints[i] = chars[i].codePoint;

        // The source of every character; -1 for line breaks and characters nothing can show.
        std::vector<int> slots(chars.size(), -1);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (codePoints[i] == '\n') continue;
            FontSlot slot;
            if (fonts.Resolve(codePoints[i], chars[i].bold, slot)) {
                slots[i] = int(slot);
                continue;
            }
            ++missing;
            // A missing character is still shaped with the regular face when there is one. Without
            // it the slot stays -1 and the character is skipped.
            if (fonts.Face(FontSlot::REGULAR)) slots[i] = int(FontSlot::REGULAR);
        }

        // Spacing is in hundredths of the font size: 5 at size 20 adds 1 pixel.
        const float spacing = settings.characterSpacing / 100.0f * size;
        std::vector<ShapedGlyph> shaped;
        for (std::size_t i = 0; i < chars.size();) {
            if (codePoints[i] == '\n') {
                Item item;
                item.character = std::uint32_t(i);
                item.lineBreak = true;
                items.push_back(item);
                ++i;
                continue;
            }
            if (slots[i] < 0) {
                ++i;
                continue;
            }
            // A line break has slot -1, so it also ends the run and shaping does not reach across
            // lines.
            std::size_t j = i + 1;
            while (j < chars.size() && slots[j] == slots[i]) ++j;
            const FontSlot slot = FontSlot(slots[i]);
            shaped.clear();
            if (slot == FontSlot::ARROW) {
                // Arrows bypass the shaper, one glyph to a character, with an advance in font-size
                // units like the shaped glyphs, since both are scaled below.
                for (std::size_t k = i; k < j; ++k) {
                    shaped.push_back({ArrowFont::GlyphIndex(codePoints[k]), std::uint32_t(k),
                                      ArrowFont::advance, 0.0f, 0.0f});
                }
            } else {
                // The clusters that come back are used below as indices into the whole text, not
                // into the run.
                fonts.Face(slot)->Shape(codePoints, i, j - i, shaped);
            }
            for (std::size_t k = 0; k < shaped.size(); ++k) {
                const ShapedGlyph& g = shaped[k];
                Item item;
                item.key = {slot, g.glyph};
                item.character = g.cluster;
                item.advance = g.advance * size;
                item.offsetX = g.offsetX * size;
                item.offsetY = g.offsetY * size;
                item.space = codePoints[g.cluster] == ' ';
                // Spacing goes after each character, that is after the last glyph of its cluster.
                if (k + 1 == shaped.size() || shaped[k + 1].cluster != g.cluster) item.spacing = spacing;
                items.push_back(item);
            }
            i = j;
        }
    }

    // Splits the items into lines at breaks and, when wrapping, at the width.
    std::vector<Range> Break(bool wrap) const {
        std::vector<Range> lines;
        if (items.empty()) return lines;
        // With no positive width, wrapping would put nearly every glyph on a line of its own, so
        // it is switched off.
        wrap = wrap && width > 0.0f;
        std::size_t p = 0;
        while (true) {
            std::size_t q = p;
            while (q < items.size() && !items[q].lineBreak) ++q;
            // Blank lines are kept: "a\n\nb" gives the ranges {0,1}, {2,2} and {3,4}.
            if (p == q) lines.push_back({p, p});
            for (std::size_t i = p; i < q;) {
                // The first item sets the margin for the whole line, so a margin tag in mid-line
                // moves the edges from the next line on.
                const StyledChar& first = chars[items[i].character];
                float x = first.margin + first.indent;
                const float right = width - first.margin;
                float indent = first.indent;
                // The value q means that no space has been passed yet on this line.
                std::size_t lastBreak = q;
                std::size_t end = q;
                for (std::size_t j = i; j < q; ++j) {
                    const Item& item = items[j];
                    const StyledChar& c = chars[item.character];
                    if (c.indent != indent) {
                        // An indent tag in mid-line works like a tab stop. With the stop at 20, a
                        // pen at 12 jumps to 20 and a pen at 25 stays, so text is not pulled back
                        // over what precedes it.
                        if (c.indent > 0.0f) x = std::max(x, c.margin + c.indent);
                        indent = c.indent;
                    }
                    // Requiring j > i gives each line at least one item, without which a glyph
                    // wider than the box would loop forever. Spaces may hang past the edge.
                    if (wrap && j > i && !item.space && x + item.advance > right + kSlack) {
                        // With glyphs 10 wide and a width of 50, "aaa bbb" overflows at its second
                        // b and breaks after the space, giving {0,4} and {4,7}. A word with no
                        // space before it is split at the glyph that overflows.
                        end = lastBreak != q ? lastBreak : j;
                        break;
                    }
                    x += item.advance + item.spacing;
                    if (item.space) lastBreak = j + 1;
                }
                lines.push_back({i, end});
                i = end;
            }
            // Tested after the line is added, so a text ending in a line break gets a final blank
            // line.
            if (q >= items.size()) break;
            p = q + 1;
        }
        return lines;
    }

    PlacedLine Place(Range range) const {
        PlacedLine line;
        // A blank line after a trailing break has no item of its own and borrows the style of the
        // last one. Items must not be empty here, which holds because Break returns no ranges
        // then.
        const std::size_t at = range.begin < items.size() ? range.begin : items.size() - 1;
        const StyledChar& first = chars[items[at].character];
        line.start = range.begin < range.end ? first.margin + first.indent : first.margin;
        line.right = width - first.margin;
        line.inkRight = line.start;
        float x = line.start;
        float indent = first.indent;
        for (std::size_t j = range.begin; j < range.end; ++j) {
            const Item& item = items[j];
            const StyledChar& c = chars[item.character];
            // This walk has to match the one in Break, or lines would be placed at other widths
            // than they were broken at.
            if (c.indent != indent) {
                if (c.indent > 0.0f) x = std::max(x, c.margin + c.indent);
                indent = c.indent;
            }
            line.items.push_back({item, x});
            if (!item.space) line.inkRight = x + item.advance;
            x += item.advance + item.spacing;
        }
        return line;
    }

    // Leaves out what does not fit the line's box; with an ellipsis (always when
    // forced, because lines below were left out) the line ends in "…".
    bool Cut(PlacedLine& line, bool force) const {
        if (settings.overflow == TextOverflow::OVERFLOW) return false;
        const bool tooWide = line.inkRight > line.right + kSlack;
        if (!tooWide && !force) return false;
        if (settings.overflow == TextOverflow::TRUNCATE) {
            // Truncation just drops the lines below, so a forced cut changes nothing on a line
            // that fits.
            if (!tooWide) return false;
            // Everything from the first overflowing glyph on goes, including any spaces after it.
            auto it = std::find_if(line.items.begin(), line.items.end(), [&](const PlacedItem& p) {
                return !p.item.space && p.pen + p.item.advance > line.right + kSlack;
            });
            line.items.erase(it, line.items.end());
            Reink(line);
            return true;
        }
        // The ellipsis takes its weight from the last item of the line before cutting.
        const bool bold = line.items.empty() ? settings.fontStyle == FontStyle::BOLD
                                             : chars[line.items.back().item.character].bold;
        Item ellipsis = EllipsisItem(bold);
        ellipsis.character = line.items.empty() ? 0 : line.items.back().item.character;
        std::size_t keep = 0;
        // Keeps the leading items that leave room for the ellipsis. With the edge at 100 and an
        // ellipsis 12 wide, an item ending at 88 stays and one ending at 90 goes.
        while (keep < line.items.size() &&
               line.items[keep].pen + line.items[keep].item.advance + ellipsis.advance <=
                   line.right + kSlack) {
            ++keep;
        }
        line.items.resize(keep);
        while (!line.items.empty() && line.items.back().item.space) line.items.pop_back();
        float pen = line.start;
        if (!line.items.empty())
            pen = line.items.back().pen + line.items.back().item.advance + line.items.back().item.spacing;
        line.items.push_back({ellipsis, pen});
        Reink(line);
        return true;
    }

private:
    // The ink edge must be measured again after items change, since alignment and the reported
    // width are taken from it.
    static void Reink(PlacedLine& line) {
        line.inkRight = line.start;
        for (const PlacedItem& p : line.items) {
            if (!p.item.space) line.inkRight = p.pen + p.item.advance;
        }
    }

    // The "…" glyph; a blank of no width when the text font lacks it.
    Item EllipsisItem(bool bold) const {
        Item item;
        // Starts as a blank of zero advance, which each early return hands back, so that Cut can
        // add it without a special case.
        item.space = true;
        FontSlot slot;
        if (!fonts.Resolve(kEllipsis, bold, slot) || slot == FontSlot::ARROW) return item;
        std::vector<ShapedGlyph> shaped;
        fonts.Face(slot)->Shape({kEllipsis}, 0, 1, shaped);
        if (shaped.empty()) return item;
        item.key = {slot, shaped[0].glyph};
        item.advance = shaped[0].advance * size;
        item.space = false;
        return item;
    }
};

}  // namespace

// With a null atlas the text is measured and its lines are filled in, but no quads are made.
TextLayout TextLayout::Build(const FontLibrary& fonts, GlyphAtlas* atlas, std::string_view text,
                             const TextSettings& settings, float width, float height) {
    TextLayout layout;
    Builder builder(fonts, settings, width);
    builder.Shape(text);
    layout.missing = builder.missing;
    const float size = builder.size;

    const FaceMetrics metrics = fonts.Metrics();
    const float ascender = metrics.ascender * size;
    // Metrics are fractions of the font size, and the descender is subtracted. An ascender of 0.9,
    // descender of -0.2 and gap of 0.1 at size 20 with line spacing 10 give a height of 22 and an
    // advance of 22 + 2 + 2 = 26.
    const float lineHeight = (metrics.ascender - metrics.descender) * size;
    const float lineAdvance = lineHeight + metrics.lineGap * size + settings.lineSpacing / 100.0f * size;
    // The gap and line spacing count between lines but not after the last: three lines of height
    // 22 and advance 26 take 2 * 26 + 22 = 74.
    auto heightOf = [&](std::size_t count) {
        return count == 0 ? 0.0f : float(count - 1) * lineAdvance + lineHeight;
    };

    // Breaks at line breaks alone. The box width cancels out of the sum below, so the preferred
    // width does not depend on the width passed in.
    for (const Range& range : builder.Break(false)) {
        const PlacedLine line = builder.Place(range);
        // The right margin equals the left one: width - right.
        layout.preferredWidth = std::max(layout.preferredWidth, line.inkRight + (width - line.right));
    }
    const std::vector<Range> ranges = builder.Break(settings.wrap);
    layout.preferredHeight = heightOf(ranges.size());

    std::size_t shown = ranges.size();
    if (settings.overflow != TextOverflow::OVERFLOW && layout.preferredHeight > height + kSlack) {
        // At least one line is shown, however low the box. With the figures above, a height of 50
        // fits two lines (48) but not three (74).
        shown = 1;
        while (shown < ranges.size() && heightOf(shown + 1) <= height + kSlack) ++shown;
        layout.truncated = shown < ranges.size();
    }
    layout.textHeight = heightOf(shown);

    float top = height;
    // In a box 100 high, text 48 high starts at 100 - 26 = 74.
    if (settings.verticalAlignment == VerticalAlignment::MIDDLE)
        top = height - (height - layout.textHeight) * 0.5f;
    if (settings.verticalAlignment == VerticalAlignment::BOTTOM) top = layout.textHeight;

    const float pixelsPerTexel = size / float(GlyphRaster::emPixels);
    for (std::size_t l = 0; l < shown; ++l) {
        PlacedLine line = builder.Place(ranges[l]);
        // The last line shown has to signal the lines left out below it, even when it fits by
        // itself.
        const bool forced = layout.truncated && l + 1 == shown;
        if (builder.Cut(line, forced)) layout.truncated = true;

        float offset = 0.0f;
        // Negative when an overflowing line is wider than its box. Ink of 120 in a box of 100
        // gives -20, so centred text spills 10 on either side.
        const float slack = line.right - line.start - line.Width();
        if (settings.horizontalAlignment == HorizontalAlignment::CENTER) offset = slack * 0.5f;
        if (settings.horizontalAlignment == HorizontalAlignment::RIGHT) offset = slack;

        TextLine shownLine;
        shownLine.baseline = top - ascender - float(l) * lineAdvance;
        shownLine.left = line.start + offset;
        shownLine.width = line.Width();
        shownLine.firstQuad = layout.quads.size();
        layout.textWidth = std::max(layout.textWidth, shownLine.width);
        if (atlas) {
            for (const PlacedItem& placed : line.items) {
                if (placed.item.space) continue;
                const AtlasGlyph* glyph = atlas->Glyph(fonts, placed.item.key);
                // Glyphs without an image are skipped, but their advance is already in the pens,
                // so the gap stays.
                if (!glyph || glyph->Empty()) continue;
                GlyphQuad quad;
                // The glyph's left and bottom are scaled by the font size, while its width and
                // height are texels and need pixelsPerTexel.
                quad.x0 = placed.pen + offset + placed.item.offsetX + glyph->left * size;
                quad.y0 = shownLine.baseline + placed.item.offsetY + glyph->bottom * size;
                quad.x1 = quad.x0 + float(glyph->width) * pixelsPerTexel;
                quad.y1 = quad.y0 + float(glyph->height) * pixelsPerTexel;
                // Texture coordinates are in atlas texels, not in the range 0 to 1.
                quad.u0 = float(glyph->x);
                quad.v0 = float(glyph->y);
                quad.u1 = float(glyph->x + glyph->width);
                quad.v1 = float(glyph->y + glyph->height);
                quad.color = settings.color;
                quad.pixelsPerTexel = pixelsPerTexel;
                quad.key = placed.item.key;
                // An index into the characters left after the tags are read, not a byte offset in
                // the source text.
                quad.character = placed.item.character;
                layout.quads.push_back(quad);
            }
        }
        shownLine.quadCount = layout.quads.size() - shownLine.firstQuad;
        layout.lines.push_back(shownLine);
    }
    return layout;
}

}  // namespace gs
