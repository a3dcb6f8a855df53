#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "model/Vector.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class TextAnnotation;
class TextPopUp;

// The explanations of scripted play: text panels standing over board tiles or
// points, optionally with an arrow pointing down and a highlight of the tile
// under it, removed all at once; and text pop-ups that a script waits on until
// the person presses their button. Every puzzle level owns one and every
// tutorial chapter is one. Highlights are switched through the scene's play
// manager, pop-ups come from its guide screen; the object owns the annotations
// and the pop-up it shows.
class InfoExtension {
public:
    using Action = std::function<void()>;

    // Annotation widths and heights in board units, by name: "small", "medium",
    // "large", "xl", "xxl", "xxxl".
    static const std::map<std::string, glm::vec2, std::less<>>& SizeStore();
    // Heights of an annotation over the board, by name: "normal" 0.75, "high" 1.75.
    static const std::map<std::string, float, std::less<>>& HeightStore();

    // An object without a caption (puzzle levels), or with the caption every pop-up shows.
    InfoExtension() = default;
    explicit InfoExtension(std::string name);
    // Removes what it still shows.
    ~InfoExtension();
    InfoExtension(const InfoExtension&) = delete;
    InfoExtension& operator=(const InfoExtension&) = delete;

    // An annotation with pointer over tile (x, z), with a named size and height; the tile is highlighted.
    void CreateAnnotation(int x, int z, const std::string& size, const std::string& height,
                          const std::string& text);
    // An annotation at the board point (x, z), arrow when `pointer`; no tile is highlighted.
    void CreateAnnotation(float x, float z, const std::string& size, const std::string& height,
                          const std::string& text, bool pointer);
    // The full form: at (x, height, z) with the size, title (not shown) and
    // text; with `pointer` the arrow shows and tile (x, z) is highlighted.
    void CreateAnnotation(int x, int z, float height, glm::vec2 size, const std::string& title,
                          const std::string& text, bool pointer);
    // Removes every annotation and switches every highlight off.
    void ClearAnnotations();

    // Shows a pop-up with one button and ends in the frame its press is seen, the pop-up gone.
    Routine DisplayTextPopUp(std::string title, std::string text);
    // Shows a pop-up with a next-chapter and a replay button; the press runs that button's action.
    Routine DisplayFinalTextPopUp(std::string title, std::string text, Action nextChapterCallback,
                                  Action replayCallback);
    // Destroys the pop-up shown, if any (a display routine still waiting then ends).
    void ClosePopUp();

    // The caption of the pop-ups.
    std::string name;
    // The annotations shown, in creation order (empty handles for annotations already gone).
    std::vector<Handle<TextAnnotation>> annotations;
    // The tiles highlighted, in creation order; a tile may appear twice.
    std::vector<Vector> highlightedPositions;
    // Raised by a pop-up's button; lowered when the pop-up closes.
    bool buttonPress = false;

private:
    // Waits for the press, then destroys the pop-up.
    Routine WaitForPress();

    Handle<TextPopUp> popUp;
};

}  // namespace gs
