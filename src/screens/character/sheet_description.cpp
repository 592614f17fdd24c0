/*
 * Draws and scrolls the description text of the item and spell sheets, using the shared
 * BackgroundScroll as its scroll line. DrawSheetDescription draws the text and reports whether
 * more runs on below the box. ScrollSheetDescription takes that result as `more` before it allows
 * any step down from the wheel, the keys or the last row. DrawSideLinkedText swaps in its own kept
 * link hover and restores the description's afterwards.
 */
#include "screens/character/sheet_description.h"

#include "engine/input.h"
#include "engine/linked_text.h"
#include "engine/page_history.h"
#include "engine/ui_input.h"
#include "engine/widgets.h"
#include "screens/character/page_kit.h"

namespace {

constexpr int kFirstRow = 5, kLeftColumn = 1, kRightColumn = 38, kWidth = 38;
// Pixel top of row 5, y 40, where the wheel area starts.
constexpr int kWheelTopY = 8 * kFirstRow;

// The second text's own link hover, kept from frame to frame.
LinkHoverState SideHover = {-1, -1, -1, {}, -1, -1, -1};

void LineUp() {
  if (BackgroundScroll > 0) --BackgroundScroll;
}

}  // namespace

bool DrawSheetDescription(const char* text, const DescriptionBox& box) {
  DrawLinkedText(text, kStylePink, kLeftColumn, kFirstRow, kRightColumn, box.bottomRow, BackgroundScroll, 1, 1, 1);
  return LinkedTextOverflow == -1;
}

void ScrollSheetDescription(const DescriptionBox& box, bool more) {
  const int wheel = GetMouseWheel();
  // The area runs from y 40 to box.wheelBottomY inclusive, hence the +1; with wheelBottomY 71 it
  // is 32 pixels high.
  if (wheel != 0 && MouseInRect(kWheelTopY, 8, 304, box.wheelBottomY - kWheelTopY + 1)) {
    if (wheel > 0) LineUp();
    else if (more) ++BackgroundScroll;
  }
  const bool up = box.lockArrowKeys ? KeyPressed(kKeyUp) || KeyPressed(kKeyPageUp) : KeyHeld(kKeyUp) || KeyHeld(kKeyPageUp);
  const bool down =
      box.lockArrowKeys ? KeyPressed(kKeyDown) || KeyPressed(kKeyPageDown) : KeyHeld(kKeyDown) || KeyHeld(kKeyPageDown);
  if (up) {
    // With locked keys, Up is latched only when a line is scrolled; at the top it is left
    // unlatched.
    if (box.lockArrowKeys && BackgroundScroll > 0) LatchKey(kKeyUp);
    LineUp();
  } else if (down && more) {
    if (box.lockArrowKeys) LatchKey(kKeyDown);
    ++BackgroundScroll;
  }

  // The scroll rows act only when no other control set the cursor shape first.
  if (CursorShape == kCursorRest && MouseInTextRow(kFirstRow, kLeftColumn, kWidth, 1, 1, 0) &&
      ScrollControl(BackgroundScroll > 0, true))
    LineUp();
  if (CursorShape == kCursorRest && MouseInTextRow(box.bottomRow, kLeftColumn, kWidth, 1, 1, 0) &&
      ScrollControl(more, false) && more)
    ++BackgroundScroll;
  if (BackgroundScroll > 0) DrawScrollArrowFigure(kScrollArrowUp, 8 * kLeftColumn, 8 * kFirstRow, 8 * kWidth, 8);
  if (more) DrawScrollArrowFigure(kScrollArrowDown, 8 * kLeftColumn, 8 * box.bottomRow, 8 * kWidth, 8);
}

bool ScrollControl(bool offered, bool up) {
  if (offered) {
    SetHoverCaption(up ? "Scroll Up" : "Scroll Down");
    CursorShape = up ? kCursorScrollUp : kCursorScrollDown;
  } else {
    CursorShape = kCursorRefused;
  }
  if (!ButtonPressed(0)) return false;
  LatchButton(0);
  return true;
}

void DrawSideLinkedText(const char* text, int style, int left, int top, int right, int bottom) {
  // The description's hover and linked-text results are saved and restored, so code after this
  // call reads the description's values, not the side text's.
  const LinkHoverState description = LinkHover;
  const int32_t overflow = LinkedTextOverflow, firstShown = LinkedTextFirstShown, lines = LinkedTextLineCount,
                endColumn = LinkedTextEndColumn, endRow = LinkedTextEndRow;
  LinkHover = SideHover;
  DrawLinkedText(text, style, left, top, right, bottom, 0, 1, 1, 1);
  SideHover = LinkHover;
  LinkHover = description;
  LinkedTextOverflow = overflow;
  LinkedTextFirstShown = firstShown;
  LinkedTextLineCount = lines;
  LinkedTextEndColumn = endColumn;
  LinkedTextEndRow = endRow;
}
