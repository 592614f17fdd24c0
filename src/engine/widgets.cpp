/*
 * Draws the game's interface from sprite-sheet frames laid on an 8-pixel grid: fills, border
 * strips, tiled frames, popups, panel cells, figure icons, scroll arrows and the mouse cursor.
 * Nearly every routine builds on Piece, which draws one frame at display scale, and on FillBox,
 * which covers a rectangle either with one stretched quad or with pieces cropped at the right and
 * bottom edges. The screen backdrop, mosaic, framed boxes, title backdrop and logo are drawn by
 * private piece functions handed to DrawStaticLayer with the layer id and the values they draw
 * with. The hit tests compare PointerX and PointerY with cell grids of 8 by 8 or 5 by 6 pixels.
 */
#include "engine/widgets.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/sprite_sheets.h"
#include "engine/static_layers.h"
#include "engine/text.h"
#include "engine/ui_input.h"
#include "engine/game_screen_state.h"

// The cursor kind that DrawMouseCursor maps through CursorFrame; kinds CursorFrame does not list
// keep their own number as the frame, so 0 draws frame 0 of sheet 0.
int32_t CursorShape = 0;

// The figures are drawn centred on their frames; no figure needs moving yet.
const uint8_t FigureOffsets[kFigureOffsetCount][2] = {};

namespace {

// Sheet slots handed to DrawSheetFrame.
constexpr int kSheetBorder = 53;
constexpr int kSheetMosaic = 54;
constexpr int kSheetPanelLeft = 55;
constexpr int kSheetPanelRight = 56;
constexpr int kFillFrame = 7;  // sheet 13's plain piece that boxes are filled with

// Fills draw the frame at the display scale straight from the sheet's record,
// so neighbouring pieces meet without seams at every scale.
int Piece(int slot, int frame, int x, int y, uint32_t colour, int extraWidth = 0, int extraHeight = 0) {
  // The extra width and height shrink the 8 by 8 frame when negative: FillBox passes them to crop
  // edge pieces, and the spellbook popup passes -3 and -2 to get 5 by 6 pieces.
  return DrawSheetFrame(slot, frame, x, y, colour, 1.0f, 1.0f, 0.0f, 1, 0, 0, extraWidth, extraHeight, 1, 0, 1);
}

void FillBox(int left, int top, int right, int bottom, uint32_t colour, int stepX = 8, int stepY = 8) {
  // Even inside a caller's on-top scope, as in DrawPopupBox, the fill goes to the backdrop layer.
  const DrawLayerScope backdrop(DrawLayer::kBackdrop);
  // Pieces side by side of a plain fill are one quad stretched over the box:
  // every pixel of it shows the one texel, blended once.
  if (stepX == 8 && stepY == 8 && right > left && bottom > top && SheetFrameIsPlain(kSheetInterface, kFillFrame)) {
    // The scale is the box size over 8: the caption box 16..304 by 16..104 stretches the piece 36
    // by 11 times.
    DrawSheetFrame(kSheetInterface, kFillFrame, left, top, colour, (right - left) / 8.0f, (bottom - top) / 8.0f, 0.0f,
                   1, 0, 0, 0, 0, 1, 0, 0);
    return;
  }
  // Only pieces reaching past the box are cropped: for a box 0..20 wide, the piece at x 16 gets
  // extra width 20 - 16 - 8 = -4 and is 4 pixels wide.
  for (int y = top; y < bottom; y += stepY)
    for (int x = left; x < right; x += stepX)
      Piece(kSheetInterface, kFillFrame, x, y, colour, std::min(0, right - x - 8), std::min(0, bottom - y - 8));
}

// The border strip along the top edge and along a lower edge at `bottomY`:
// fourteen corner-side pieces at each end, and the plain middle run between
// them when asked.
void BorderStrips(int bottomY, uint32_t colour, bool withMiddle) {
  // The middle run covers x 104 to 207; the end runs cover 0 to 111 and 208 to 319. Top frames are
  // 0-13 and 15-28 with 14 between, bottom frames 29-42 and 44-57 with 43 between.
  if (withMiddle)
    for (int x = 104; x < 208; x += 8) {
      Piece(kSheetBorder, 14, x, 0, colour);
      Piece(kSheetBorder, 43, x, bottomY, colour);
    }
  for (int i = 0; i < 14; ++i) {
    Piece(kSheetBorder, i, i * 8, 0, colour);
    Piece(kSheetBorder, 15 + i, 208 + i * 8, 0, colour);
    Piece(kSheetBorder, 29 + i, i * 8, bottomY, colour);
    Piece(kSheetBorder, 44 + i, 208 + i * 8, bottomY, colour);
  }
}

}  // namespace

// Takes y before x; the rectangle is half-open, so a pointer at x + width is outside.
bool MouseInRect(int y, int x, int width, int height) {
  const int px = PointerX(), py = PointerY();
  return px >= x && px < x + width && py >= y && py < y + height;
}

bool MouseInTextRow(int row, int column, int widthColumns, int heightRows, int large, int yOffset) {
  // Large text cells are 8 by 8 pixels, small ones 5 by 6; yOffset moves the rows only. Small row
  // 2, column 3, 4 wide and 1 high spans x 15..34 and y yOffset+12..17.
  const int w = large ? 8 : 5, h = large ? 8 : 6;
  const int px = PointerX(), py = PointerY();
  return px >= column * w && px < (column + widthColumns) * w && py >= yOffset + row * h &&
         py < yOffset + (row + heightRows) * h;
}

bool MouseInRow8(int column, int big, int row) {
  // The box starts 3 pixels into the 8-pixel cell, as DrawFigureIcon places icons, and is 16
  // pixels square, or 18 when big.
  const int extent = big ? 21 : 19;
  const int px = PointerX(), py = PointerY();
  return px >= column * 8 + 3 && px < column * 8 + extent && py >= row * 8 + 3 && py < row * 8 + extent;
}

bool ListHasKind(int32_t kind) {
  // The count is clamped so a count above kActionListSize never reads past the kinds array.
  const uint32_t count = std::min<uint32_t>(ActionList.count, kActionListSize);
  for (uint32_t i = 0; i < count; ++i)
    if (ActionList.kinds[i] == kind) return true;
  return false;
}

// Kind 100 draws frame 43, kind 101 frame 56, each listed kind its own number plus 100 (kind 5
// draws frame 105), and any other kind the frame of its own number.
int CursorFrame(int32_t kind) {
  // Ground codes 1-43 draw the sheet's frame of the same number, so these
  // kinds keep their pictures a hundred frames further on.
  constexpr int32_t kKindsOnGroundTiles[] = {1, 2, 3, 5, 6, 10, 12, 13, 15, 17, 19};
  constexpr int kCursorsBelowTiles = 100;
  if (kind == 100) return 43;
  if (kind == 101) return 56;
  for (int32_t k : kKindsOnGroundTiles)
    if (kind == k) return kCursorsBelowTiles + kind;
  return kind;
}

int DrawMouseCursor() {
  const int frame = CursorFrame(CursorShape);
  // A negative frame draws nothing and returns 0.
  if (frame < 0) return 0;
  const DrawLayerScope pointer(DrawLayer::kOnTop);
  return DrawSheetFrame(0, frame, PointerX(), PointerY());
}

namespace {

// Four rows of 64-pixel pieces: three from sheet 51 at x 0, 64 and 128, then two from sheet 52 at
// 192 and 256, covering 320 by 256.
int ScreenBackdropPieces() {
  constexpr uint32_t kColour = 0xFFA0A0A0u;
  constexpr int kLeft[4][3] = {{1, 2, 3}, {5, 6, 7}, {9, 10, 11}, {13, 14, 15}};
  constexpr int kRight[4][2] = {{0, 1}, {4, 5}, {8, 9}, {12, 13}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) Piece(51, kLeft[r][c], c * 64, r * 64, kColour);
    for (int c = 0; c < 2; ++c) Piece(52, kRight[r][c], 192 + c * 64, r * 64, kColour);
  }
  return 1;
}

}  // namespace

// The right panel sheet holds sixteen columns of stone on each row (its other
// half is the band of the script picture), so a cell past column 38 starts
// that stone again instead of showing the picture's edge.
int DrawPanelCells(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour) {
  constexpr int kRightStoneColumns = 16;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) {
      // Left-sheet frames start 8 into each row because frames 0 to 7 are the mosaic's right edge
      // (see ScreenMosaicPieces). Column 39, row 0, takes right frame (39 - 23) % 16 = 0.
      if (c <= 22)
        Piece(kSheetPanelLeft, 32 * r + c + 8, c * 8, r * 8, colour);
      else
        Piece(kSheetPanelRight, 32 * r + (c - 23) % kRightStoneColumns, c * 8, r * 8, colour);
    }
  return 1;
}

namespace {

// Thirty rows of 32 mosaic pieces (x 0 to 255) and 8 left-panel pieces, frames 0 to 7 of each row,
// at x 256 to 319.
int ScreenMosaicPieces(uint32_t colour) {
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 32; ++c) Piece(kSheetMosaic, 32 * r + c, c * 8, r * 8, colour);
    for (int c = 0; c < 8; ++c) Piece(kSheetPanelLeft, 32 * r + c, 256 + c * 8, r * 8, colour);
  }
  return 1;
}

}  // namespace

// A frame of interface pieces round the cells from (left, top) to (right,
// bottom) in 8-pixel steps: the edges are tiled between the corners, which
// stand on the outside corner cells (left - 8 and right, top - 8 and bottom).
struct FramePieces {
  int top, bottom, left, right;                           // edge pieces
  int topLeft, topRight, bottomLeft, bottomRight;         // corner pieces
};

// For the centre panel (144, 32, 304, 208) the top edge runs twenty pieces from x 144 to 296 at y
// 24, and the corners stand at (136, 24), (304, 24), (136, 208) and (304, 208).
void TiledFrame(int left, int top, int right, int bottom, const FramePieces& f, uint32_t colour) {
  for (int x = left; x < right; x += 8) {
    Piece(kSheetInterface, f.top, x, top - 8, colour);
    Piece(kSheetInterface, f.bottom, x, bottom, colour);
  }
  for (int y = top; y < bottom; y += 8) {
    Piece(kSheetInterface, f.left, left - 8, y, colour);
    Piece(kSheetInterface, f.right, right, y, colour);
  }
  Piece(kSheetInterface, f.topLeft, left - 8, top - 8, colour);
  Piece(kSheetInterface, f.topRight, right, top - 8, colour);
  Piece(kSheetInterface, f.bottomLeft, left - 8, bottom, colour);
  Piece(kSheetInterface, f.bottomRight, right, bottom, colour);
}

namespace {

// Styles 0 to 2 fix the backdrop colour and replace frameColour with their own border colour;
// styles 3 and 4 draw with backgroundColour and keep frameColour; any other style draws only the
// strips. Only the mosaic styles 1, 2 and 4 get the middle run, and the lower strip is at y 232.
int FramedBoxPieces(uint32_t frameColour, uint32_t backgroundColour, int style) {
  uint32_t border = frameColour;
  switch (style) {
    case 0: DrawPanelCells(0, 0, 39, 29, 0xFF7D7D7Du); border = 0xFFB4B4B4u; break;
    case 1: DrawScreenMosaic(0xFF646464u); border = 0xFFC8C8C8u; break;
    case 2: DrawScreenMosaic(0xFF787878u); border = 0xFFD2D2D2u; break;
    case 3: DrawPanelCells(0, 0, 39, 29, backgroundColour); break;
    case 4: DrawScreenMosaic(backgroundColour); break;
    default: break;
  }
  BorderStrips(232, border, style == 1 || style == 2 || style == 4);
  return 1;
}

}  // namespace

int DrawTopLeftPanelShade() {
  const DrawLayerScope backdrop(DrawLayer::kBackdrop);
  // Twenty-three by ten pieces of frame 0 shade x 0 to 183 and y 0 to 79.
  for (int y = 0; y < 80; y += 8)
    for (int x = 0; x < 184; x += 8) Piece(kSheetInterface, 0, x, y, 0x8CFFFFFFu);
  return 1;
}

int DrawCentrePanelFrame() {
  TiledFrame(144, 32, 304, 208, FramePieces{529, 532, 530, 531, 535, 536, 534, 533}, 0xFFFFFFFFu);
  return 1;
}

bool DrawPopupBox(int leftColumn, int topRow, int rightColumn, int bottomRow, int yOffset) {
  // Nothing is drawn and PopupRect is kept when the right edge reaches x 313 or more (column 39
  // passes, 40 fails) or the bottom passes y 232 (row 29 passes, 30 fails).
  if (rightColumn * 8 >= 313 || bottomRow * 8 > 232) return false;
  const int left = leftColumn * 8, right = rightColumn * 8;
  const int top = yOffset + topRow * 8, bottom = yOffset + bottomRow * 8;
  PopupRect = PopupRectangle{top, bottom, left, right};
  const DrawLayerScope over(DrawLayer::kOnTop);
  constexpr uint32_t kEdge = 0xDCFFFFFFu;
  // The fill starts one cell in from the left and top because the left and top edge pieces stand
  // on those cells.
  FillBox(left + 8, top + 8, right, bottom, 0xC4FFFFFFu);
  // The edge loops run up to right and bottom inclusive, so the right and bottom edge pieces lie
  // on the cells at right and bottom.
  for (int x = left; x <= right; x += 8) {
    Piece(kSheetInterface, 948, x, top, kEdge);
    Piece(kSheetInterface, 951, x, bottom, kEdge);
  }
  for (int y = top; y <= bottom; y += 8) {
    Piece(kSheetInterface, 949, left, y, kEdge);
    Piece(kSheetInterface, 950, right, y, kEdge);
  }
  return true;
}

bool DrawSpellBookPopup(int rightSmallColumn, int bottomSmallRow) {
  // Columns and rows here are 5 by 6 pixel text cells: column 63 (x 315) and row 39 (y 234) are
  // the last that pass. The top-left corner stays at (80, 120), and PopupRect is not set.
  const int right = rightSmallColumn * 5, bottom = bottomSmallRow * 6;
  if (right >= 316 || bottom > 234) return false;
  constexpr int kLeft = 80, kTop = 120;
  const DrawLayerScope over(DrawLayer::kOnTop);
  constexpr uint32_t kEdge = 0xDCFFFFFFu;
  FillBox(kLeft, kTop, right, bottom, 0xC4FFFFFFu, 5, 6);
  for (int x = kLeft; x < right; x += 5) {
    // Edge pieces are cropped to 5 by 6 and stand one small cell outside the fill on the top and
    // left.
    Piece(kSheetInterface, 948, x, kTop - 6, kEdge, -3, -2);
    Piece(kSheetInterface, 951, x, bottom, kEdge, -3, -2);
  }
  for (int y = kTop; y < bottom; y += 6) {
    Piece(kSheetInterface, 949, kLeft - 5, y, kEdge, -3, -2);
    Piece(kSheetInterface, 950, right, y, kEdge, -3, -2);
  }
  return true;
}

int DrawViewportBorder() {
  // Panel cells fill x 8 to 311 and y 192 to 231, between strips at y 184 and 232 and side pieces
  // at x 0 and 312.
  DrawPanelCells(1, 24, 38, 28, 0xFF8C8C8Cu);
  constexpr uint32_t kColour = 0xFFC8C8C8u;
  for (int x = 0; x < 320; x += 8) {
    Piece(kSheetBorder, 14, x, 184, kColour);
    Piece(kSheetBorder, 43, x, 232, kColour);
  }
  for (int y = 192; y < 232; y += 8) {
    Piece(kSheetBorder, 131, 0, y, kColour);
    Piece(kSheetBorder, 131, 312, y, kColour);
  }
  return 1;
}

int DrawSeparatorLine(int first, int start, int end, int last) {
  constexpr uint32_t kColour = 0xFF969696u;
  // Equal first and last give a horizontal line on row first over columns start to end (frame
  // 130); otherwise the line is vertical on column first over rows start to end (frame 131), and
  // last is only compared.
  if (first == last) {
    for (int c = start; c <= end; ++c) Piece(kSheetBorder, 130, c * 8, first * 8, kColour);
  } else {
    for (int r = start; r <= end; ++r) Piece(kSheetBorder, 131, first * 8, r * 8, kColour);
  }
  return 1;
}

int DrawNumberBacking(int left, int top, int right, int bottom) {
  FillBox(left, top, right, bottom, 0xE6FFFFFFu);
  return 1;
}

int DrawSidePanelFrame(int heightRows) {
  // Clamping keeps the panel bottom between y 8 and 232, one cell to the screen's last full row.
  const int rows = std::clamp(heightRows, 1, 29);
  const int bottom = rows * 8;
  constexpr uint32_t kColour = 0xB4FFFFFFu;
  FillBox(192, 8, 312, bottom, kColour);
  TiledFrame(192, 8, 312, bottom, FramePieces{956, 958, 959, 957, 952, 953, 955, 954}, kColour);
  return 1;
}

int DrawCaptionBoxFrame() {
  constexpr uint32_t kEdge = 0xDCFFFFFFu;
  FillBox(16, 16, 304, 104, 0xC4FFFFFFu);
  TiledFrame(16, 16, 304, 104, FramePieces{1, 1, 2, 2, 3, 4, 5, 6}, kEdge);
  return 1;
}

int DrawMainScreenPanels() {
  // The cells fill rows 1 to 5 (y 8 to 47), the lower strip sits at y 48 and the side pieces at x
  // 0 and 312 cover y 8 to 47.
  DrawPanelCells(1, 1, 38, 5, 0xFF787878u);
  constexpr uint32_t kColour = 0xFFC8C8C8u;
  BorderStrips(48, kColour, true);
  for (int y = 8; y < 48; y += 8) {
    Piece(kSheetBorder, 131, 0, y, kColour);
    Piece(kSheetBorder, 131, 312, y, kColour);
  }
  return 1;
}

int DrawFigureSprite(int figure, int x, int y, uint32_t colour, int offsetFlag) {
  // Out-of-range figures draw nothing and return 0; offsets apply only with offsetFlag set, and
  // FigureOffsets holds zeros.
  if (figure < 0 || figure > kLastFigure) return 0;
  if (offsetFlag && figure < kFigureOffsetCount) {
    x += FigureOffsets[figure][0];
    y += FigureOffsets[figure][1];
  }
  return DrawSheetFrame(kFirstFigureSheet + figure / kFiguresPerSheet, figure % kFiguresPerSheet, x, y, colour);
}

void ScrollArrowCorner(int slot, int frame, bool down, int left, int top, int width, int height, int* x, int* y) {
  // When the ink box is unknown or has no width, the whole 8 by 8 frame is used.
  int inkLeft = 0, inkTop = 0, inkRight = 8, inkBottom = 8;
  if (!SheetFrameInkBox(slot, frame, &inkLeft, &inkTop, &inkRight, &inkBottom) || inkRight <= inkLeft) {
    inkLeft = inkTop = 0;
    inkRight = inkBottom = 8;
  }
  *x = left + width - inkRight;
  *y = down ? top + height - inkBottom : top - inkTop;
}

int DrawScrollArrow(int frame, int left, int top, int width, int height, uint32_t colour) {
  int x = 0, y = 0;
  ScrollArrowCorner(kSheetInterface, frame, frame == kScrollArrowDown, left, top, width, height, &x, &y);
  return DrawSheetFrame(kSheetInterface, frame, x, y, colour);
}

int DrawScrollArrowFigure(int figure, int left, int top, int width, int height, uint32_t colour) {
  int x = 0, y = 0;
  ScrollArrowCorner(kFirstFigureSheet + figure / kFiguresPerSheet, figure % kFiguresPerSheet,
                    figure == kScrollArrowDown, left, top, width, height, &x, &y);
  return DrawFigureSprite(figure, x, y, colour, 0);
}

int DrawFigureIcon(int xOffset, int yOffset, int figure, int column, int row, uint32_t colour, int outline) {
  if (figure < 0 || figure > kLastFigure) return 0;
  // The 3-pixel inset matches MouseInRow8's hit box; unlike DrawFigureSprite, offsets always
  // apply. Icons come 196 to a sheet from slot 18.
  int x = xOffset + column * 8 + 3, y = yOffset + row * 8 + 3;
  if (figure < kFigureOffsetCount) {
    x += FigureOffsets[figure][0];
    y += FigureOffsets[figure][1];
  }
  const int slot = 18 + figure / 196, frame = figure % 196;
  if (!outline) return DrawSheetFrame(slot, frame, x, y, colour);
  // The outlined icon: the left part, then the top and bottom of the rest.
  DrawSheetFrame(slot, frame, x, y, colour, 1.0f, 1.0f, 0.0f, 1, 0, 0, -9, 0);
  DrawSheetFrame(slot, frame, x + 9, y, colour, 1.0f, 1.0f, 0.0f, 1, 9, 0, -9, -9);
  return DrawSheetFrame(slot, frame, x + 9, y + 9, colour, 1.0f, 1.0f, 0.0f, 1, 9, 9, -9, -9);
}

namespace {

int LogoScreenPieces(uint32_t colour) {
  // At display scale 3 the logo is drawn 1.51 times larger from (30, 60); otherwise at its own
  // size from (45, 85).
  const bool large = GetDisplayScale() == 3;
  const int x = large ? 30 : 45, y = large ? 60 : 85;
  const float scale = large ? 1.51f : 1.0f;
  for (int i = 0; i < 4; ++i)
    DrawSheetFrame(63, i, x, y, colour, scale, scale, 0.0f, 1, 0, 0, 0, 0, 0, 128 * i, 1);
  return 1;
}

int TitleBackdropPieces(uint32_t colour) {
  // Four rows of 4 pieces 64 pixels wide, frames 4r to 4r+3, then a fifth column at x 256 with
  // frames 16 to 19.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) Piece(17, 4 * r + c, c * 64, r * 64, colour);
    Piece(17, 16 + r, 256, r * 64, colour);
  }
  return 1;
}

}  // namespace

// The backdrops, the mosaic and the framed boxes are drawn once and copied
// after (see static_layers.h).
int DrawScreenBackdrop() {
  // Each layer is handed with the values its pieces are drawn with, and the lambda draws the
  // pieces through the private functions above.
  return DrawStaticLayer({StaticLayer::kScreenBackdrop, {}}, [] { return ScreenBackdropPieces(); });
}

int DrawScreenMosaic(uint32_t colour) {
  return DrawStaticLayer({StaticLayer::kScreenMosaic, {colour}}, [&] { return ScreenMosaicPieces(colour); });
}

int DrawFramedBox(uint32_t frameColour, uint32_t backgroundColour, int style) {
  return DrawStaticLayer({StaticLayer::kFramedBox, {frameColour, backgroundColour, static_cast<uint32_t>(style)}},
                         [&] { return FramedBoxPieces(frameColour, backgroundColour, style); });
}

int DrawTitleBackdrop(uint32_t colour) {
  return DrawStaticLayer({StaticLayer::kTitleBackdrop, {colour}}, [&] { return TitleBackdropPieces(colour); });
}

int DrawLogoScreenImage() { return DrawLogoScreenImage(0xFFFFFFFFu); }

int DrawLogoScreenImage(uint32_t colour) {
  // The screen is cleared on every call before the logo layer is drawn.
  ClearScreen(0xFF000000u);
  return DrawStaticLayer({StaticLayer::kLogoScreen, {colour}}, [&] { return LogoScreenPieces(colour); });
}
