// The sheet of a crafted or unique item: its picture, name and description
// (both editable while the party holds the item), size, material and kind,
// damage or armour values, handling and proficiency, criticals, range,
// enhancement, price, and every special attribute and enchantment it
// carries. Nearly every word links to the help page that explains it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/click_sound.h"
#include "engine/input.h"
#include "engine/linked_text.h"
#include "engine/page_history.h"
#include "engine/sprite_sheets.h"
#include "engine/text.h"
#include "engine/ui_input.h"
#include "engine/widgets.h"
#include "rules/casting_rules.h"
#include "rules/item_rules.h"
#include "rules/item_tables.h"
#include "screens/character/page_kit.h"
#include "screens/items/item_kinds.h"
#include "screens/items/inventory_screen.h"
#include "screens/items/item_screens.h"
#include "state/text_entry.h"

namespace {

// The figure drawn behind the item's icon at the sheet's top-left corner.
constexpr int kBackdropFigure = 405;
// Rows of the description box; its top and bottom rows also act as click zones that scroll it up
// and down.
constexpr int kDescriptionTop = 5, kDescriptionBottom = 8;
// The name sits at column 4 of row 1 and is cut to 15 characters, both when shown and when an edit
// begins.
constexpr int kNameColumn = 4, kNameRow = 1, kNameShownChars = 15;
// Rightmost column the name caret may reach, so a long edit buffer leaves the caret at column 19
// instead of past it.
constexpr int kLastCaretColumn = 19;
// Upper bound on the description scroll, which also bounds the loops that look for the first line
// from which the text ends inside the box.
constexpr int kLongestScroll = 60;
// Item types from 36 upward are shown with armour values instead of weapon values.
constexpr int32_t kFirstShieldType = 36;
// Handling value of a ranged weapon: it adds the range line, and since kHandlingWords covers only
// 1 to 3, its handling word shows as "-".
constexpr int32_t kHandlingRanged = 4;
constexpr int32_t kQuestItem = 3;
// One-based number of the keen property; slot 19 of the properties is the Keen line of
// kPropertyLines.
constexpr int kKeenProperty = 20;
// Frames per caret phase: the caret shows for 6 frames, then hides for 6.
constexpr int kBlinkFrames = 6;

// Read through Word, so an index outside the table shows "-"; the size and material tables are
// indexed from 0, the handling and proficiency tables from 1.
const char kSizeWords[8][8] = {"N.A.", "Tiny", "Small", "Medium", "Large", "Huge", "Gargan.", "Coloss."};
const char kMaterialWords[9][11] = {"N.A.",   "Cloth", "Leather", "Wood",      "Silver",
                                    "Cold Iron", "Steel", "Mithral", "Adamantine"};
const char kHandlingWords[3][8] = {"Light", "1 Hand", "2 Hands"};
const char kProficiencyWords[7][8] = {"All", "Simple", "Martial", "Exotic", "Light", "Medium", "Heavy"};
// Indexed directly with damageKind - 1, but only after DamageKindAndPrice checks that the kind is
// 1 to 3.
const char kDamageKindWords[3][12] = {"Slashing", "Bludgeoning", "Piercing"};

// A named enchantment or property of the sheet: its line, colour and help page.
struct PropertyLine {
  const char* text;
  // Text style used while the pointer is elsewhere.
  int style;
  // Page name passed to OpenPage, also shown as the hover hint.
  const char* caption;
  int32_t topic;
};
// Entry k describes item.properties[k], so the order must follow the record's property slots; the
// three tiers of a resistance share one caption and topic and open the same page.
const PropertyLine kPropertyLines[kCraftedProperties] = {
    {"Vorpal Blade     (+4 Enchantment)", 0, "Vorpal", 43018},
    {"Destruction      (+4 Enchantment)", 3, "Destruction", 43019},
    {"Brilliant Energy (+4 Enchantment)", 0, "Brilliant Energy", 43020},
    {"Blindness        (+3 Enchantment)", 5, "Blindness", 43021},
    {"Speed            (+3 Enchantment)", 2, "Speed", 43022},
    {"Life Stealing    (+3 Enchantment)", 3, "Life Stealing", 43023},
    {"Wounding         (+3 Enchantment)", 2, "Wounding", 43024},
    {"Holy             (+2 Enchantment)", 5, "Holy", 43025},
    {"Unholy           (+2 Enchantment)", 5, "Unholy", 43026},
    {"Axiomatic        (+2 Enchantment)", 6, "Axiomatic", 43027},
    {"Anarchic         (+2 Enchantment)", 6, "Anarchic", 43028},
    {"Flaming Burst    (+2 Enchantment)", 2, "Flame Burst", 43029},
    {"Icy Burst        (+2 Enchantment)", 0, "Icy Burst", 43030},
    {"Shock Burst      (+2 Enchantment)", 5, "Shock Burst", 43031},
    {"Disruption       (+2 Enchantment)", 0, "Disruption", 43032},
    {"Despair          (+1 Enchantment)", 5, "Despair", 43033},
    {"Flaming          (+1 Enchantment)", 2, "Flaming", 43034},
    {"Frost            (+1 Enchantment)", 0, "Frost", 43035},
    {"Shock            (+1 Enchantment)", 5, "Shock", 43036},
    {"Keen             (+1 Enchantment)", 6, "Keen", 43037},
    {"Thundering       (+1 Enchantment)", 0, "Thundering", 43038},
    {"Acid Resistance I          (+2 Magic)", 6, "Acid Resistance", 43039},
    {"Acid Resistance II         (+3 Magic)", 6, "Acid Resistance", 43039},
    {"Acid Resistance III        (+4 Magic)", 6, "Acid Resistance", 43039},
    {"Cold Resistance I          (+2 Magic)", 0, "Cold Resistance", 43040},
    {"Cold Resistance II         (+3 Magic)", 0, "Cold Resistance", 43040},
    {"Cold Resistance III        (+4 Magic)", 0, "Cold Resistance", 43040},
    {"Electricity Resistance I   (+2 Magic)", 5, "Shock Resistance", 43041},
    {"Electricity Resistance II  (+3 Magic)", 5, "Shock Resistance", 43041},
    {"Electricity Resistance III (+4 Magic)", 5, "Shock Resistance", 43041},
    {"Fire Resistance I          (+2 Magic)", 2, "Fire Resistance", 43042},
    {"Fire Resistance II         (+3 Magic)", 2, "Fire Resistance", 43042},
    {"Fire Resistance III        (+4 Magic)", 2, "Fire Resistance", 43042},
    {"Sonic Resistance I         (+2 Magic)", 1, "Sonic Resistance", 43043},
    {"Sonic Resistance II        (+3 Magic)", 1, "Sonic Resistance", 43043},
    {"Sonic Resistance III       (+4 Magic)", 1, "Sonic Resistance", 43043},
    {"Fortification I            (+1 Magic)", 3, "Fortification", 43044},
    {"Fortification II           (+3 Magic)", 3, "Fortification", 43044},
    {"Fortification III          (+5 Magic)", 3, "Fortification", 43044},
    {"Invulnerability            (+3 Magic)", 0, "Invulnerability", 43045},
    {"Spell Resistance 11        (+1 Magic)", 5, "Spell Resistance", 43046},
    {"Spell Resistance 13        (+2 Magic)", 5, "Spell Resistance", 43046},
    {"Spell Resistance 15        (+3 Magic)", 5, "Spell Resistance", 43046},
    {"Spell Resistance 17        (+4 Magic)", 5, "Spell Resistance", 43046},
    {"Spell Resistance 19        (+5 Magic)", 5, "Spell Resistance", 43046},
};

// Shared by every sheet: each call of DrawItemDetailsScreen advances it, even for a row it
// refuses.
uint32_t g_blinkCounter = 0;
// Caret phase read by DrawCaret for both the name entry and the description entry.
bool g_caretShown = false;

// A word in a table, "-" outside it.
template <size_t N, size_t M>
const char* Word(const char (&table)[N][M], int32_t index, int32_t first = 0) {
  // With first 1, Word(kHandlingWords, 2, 1) gives "1 Hand", while index 0 gives i = -1 and so
  // "-".
  const int32_t i = index - first;
  return i >= 0 && static_cast<size_t>(i) < N ? table[i] : "-";
}

// A linked text: drawn in its style, orange under the pointer with the link
// cursor and the hint; a press of either button opens the help page.
void Link(const char* text, int style, int column, int row, int width, const char* hint, const char* caption,
          int32_t topic) {
  // Hovering is tested over width cells from the column, so the whole text is the target, not one
  // character.
  const bool over = PointerOnCells(column, row, width);
  PageTextAt(text, over ? kStyleHover : style, column, row);
  if (!over) return;
  CursorShape = kCursorLink;
  SetHoverCaption(hint);
  if (ConsumeClick(1)) OpenPage(caption, topic);
}

void LinkWord(const char* text, int style, int column, int row, const char* hint, const char* caption, int32_t topic) {
  // The width is the text's length in cells, so a word is hot exactly where it is drawn.
  Link(text, style, column, row, static_cast<int>(std::strlen(text)), hint, caption, topic);
}

// A label that links to its page, with its value beside it.
void LabelledValue(const char* label, int column, int row, const char* value, int valueColumn, const char* hint,
                   const char* caption, int32_t topic) {
  LinkWord(label, kStyleLabel, column, row, hint, caption, topic);
  PageTextAt(value, kStyleValue, valueColumn, row);
}

// Each test ties the entry to one record, so typing on another item's sheet does not count as
// editing this one.
bool EditingName(int row) { return TextEntryMode == kTextEntryItemName && TextEntryItem == row; }
bool EditingDescription(int row) { return TextEntryMode == kTextEntryItemDescription && TextEntryItem == row; }
// True for any entry in progress; it blocks starting a second entry and stops the description from
// scrolling.
bool Editing() { return TextEntryMode != kTextEntryNone; }

void DrawCaret(int column, int row) {
  // Column and row are in 8-pixel cells; the caret is drawn only in the shown phase of the blink.
  if (g_caretShown) DrawSheetFrame(kSheetInterface, kCaretFrame, 8 * column, 8 * row, kCaretColour);
}

void NameRow(int r, bool editable) {
  const CraftedWeaponRecord& item = CraftedWeapons[r];
  // One byte more than the record's field, so the copied name has room for its terminator.
  char raw[sizeof item.name + 1];
  CopyCut(raw, sizeof raw, item.name, sizeof item.name);
  char shown[sizeof raw];
  CapitaliseWords(shown, raw, 1);
  // Cut to 15 characters before it is measured, so the hover target matches what is drawn.
  shown[kNameShownChars] = '\0';
  const int length = static_cast<int>(std::strlen(shown));
  if (EditingName(r)) {
    // Terminates the edit buffer's last byte before drawing, so the strlen calls stay inside it.
    NameEditBuffer[kNameEditSize - 1] = '\0';
    PageTextAt(NameEditBuffer, kStyleHover, kNameColumn, kNameRow);
    DrawCaret(std::min(kNameColumn + static_cast<int>(std::strlen(NameEditBuffer)), kLastCaretColumn), kNameRow);
  }
  // Hover needs an editable item and is measured against the shown name, not against the buffer
  // being edited.
  const bool over = editable && PointerOnCells(kNameColumn, kNameRow, length);
  if (!EditingName(r)) PageTextAt(shown, over ? kStyleHover : kStyleTitle, kNameColumn, kNameRow);
  if (!over) return;
  CursorShape = kCursorEdit;
  SetHoverCaption("Edit Name (Enter to Confirm)");
  // While this name is being edited the hint stays, but no new entry is begun.
  if (EditingName(r)) return;
  // An entry begins on the left button or either Enter key while the pointer is on the name.
  if (!ButtonPressed(0) && !KeyPressed(kKeyReturn) && !KeyPressed(kKeyPadEnter)) return;
  PlayClickSound();
  // The button and both Enter keys are latched before the entry begins, since Enter is also the
  // key that confirms it.
  LatchButton(0);
  LatchKey(kKeyReturn);
  LatchKey(kKeyPadEnter);
  BeginItemTextEntry(kTextEntryItemName, r);
  // The buffer starts from the raw name, not the capitalised one shown, and holds at most 15
  // characters of it.
  CopyCut(NameEditBuffer, kNameEditSize, raw, kNameShownChars);
  NameEditCursor = static_cast<uint32_t>(std::strlen(NameEditBuffer));
}

// Size, material and kind on row 2.
void Headline(const CraftedWeaponRecord& item) {
  int column = kNameColumn;
  // Each word moves the column on by its length plus one space: "Medium" at column 4 puts the
  // material at column 11.
  const char* size = Word(kSizeWords, item.size);
  LinkWord(size, kStyleValue, column, 2, "Size", "Size", 21004);
  column += static_cast<int>(std::strlen(size)) + 1;
  const char* material = Word(kMaterialWords, item.material);
  // Materials without a page of their own link to the general materials page; silver, cold iron,
  // mithral and adamantine open their own pages.
  const char* page = "Materials";
  int32_t topic = 43006;
  switch (item.material) {
    case 4: {
      page = "Silver";
      topic = 43010;
      break;
    }
    case 5: {
      page = "Cold Iron";
      topic = 43011;
      break;
    }
    case 7: {
      page = "Mithral";
      topic = 43013;
      break;
    }
    case 8: {
      page = "Adamantine";
      topic = 43014;
      break;
    }
    default: break;
  }
  LinkWord(material, kStyleValue, column, 2, "Material", page, topic);
  column += static_cast<int>(std::strlen(material)) + 1;
  // Type 0 reads as "Nothing"; other types index ForgeKindNames from 1.
  PageTextAt(item.itemType == 0 ? "Nothing" : Word(ForgeKindNames, item.itemType, 1), kStyleValue, column, 2);
}

void DamageKindAndPrice(const CraftedWeaponRecord& item) {
  // Only weapons with a damage kind of 1 to 3 show it; armour or any other kind leaves the row's
  // left part empty, while the price is still drawn.
  if (item.itemType < kFirstShieldType && item.damageKind >= 1 && item.damageKind <= 3) {
    const char* word = kDamageKindWords[item.damageKind - 1];
    PageTextAt(word, kStyleValue, kNameColumn, 3);
    PageTextAt("weapon", kStyleLabel, kNameColumn + static_cast<int>(std::strlen(word)) + 1, 3);
  }
  PageTextAt("Price:", kStyleLabel, 27, 3);
  char price[16];
  std::snprintf(price, sizeof price, "%i", item.price);
  PageTextAt(price, kStyleValue, 33, 3);
}

// Lays the text out from the line without drawing; true when it ends inside the box.
bool EndsInside(const char* text, int firstLine) {
  DrawLinkedText(text, kStylePink, 1, kDescriptionTop, 38, kDescriptionBottom, firstLine, 1, 1, 0);
  return LinkedTextOverflow != -1;
}

void Description(int r, bool editable) {
  const CraftedWeaponRecord& item = CraftedWeapons[r];
  char text[sizeof item.description + 1];
  // The stored description is copied with one spare byte, so the local copy can be terminated.
  CopyCut(text, sizeof text, item.description, sizeof item.description);
  if (EditingDescription(r)) {
    ItemDescriptionBuffer[kItemDescriptionEditSize - 1] = '\0';
    int scroll = 0;
    while (scroll < kLongestScroll && !EndsInside(ItemDescriptionBuffer, scroll)) ++scroll;
    BackgroundScroll = scroll;
    DrawLinkedText(ItemDescriptionBuffer, kStyleHover, 1, kDescriptionTop, 38, kDescriptionBottom, scroll, 0, 1, 1);
    // LinkedTextEndColumn and LinkedTextEndRow are left by the draw just above, so the caret must
    // be drawn after it.
    DrawCaret(LinkedTextEndColumn, LinkedTextEndRow);
  }
  const bool overEdit = editable && MouseInTextRow(6, 1, 39, 2, 1, 0);
  if (!EditingDescription(r)) {
    // The text lights up as an edit target only when no entry of any kind is open.
    const int style = overEdit && !Editing() ? kStyleHover : kStylePink;
    DrawLinkedText(text, style, 1, kDescriptionTop, 38, kDescriptionBottom, static_cast<int>(BackgroundScroll), 1, 1, 1);
  }
  // Must be read after the draw above, since LinkedTextOverflow holds that draw's result; -1 means
  // the text runs past the bottom row. It is false while this description is edited, because the
  // scroll then follows the caret.
  const bool runsOn = !EditingDescription(r) && LinkedTextOverflow == -1;
  if (overEdit) {
    CursorShape = kCursorEdit;
    SetHoverCaption("Edit Description (Enter to Confirm)");
    if (!Editing() && ButtonPressed(0)) {
      LatchButton(0);
      PlayClickSound();
      // Before editing starts, the scroll moves down until the text's end fits, so the caret
      // starts in view; the buffer then gets at most kItemDescriptionEditSize - 1 characters.
      while (BackgroundScroll < kLongestScroll && !EndsInside(text, static_cast<int>(BackgroundScroll)))
        ++BackgroundScroll;
      BeginItemTextEntry(kTextEntryItemDescription, r);
      CopyCut(ItemDescriptionBuffer, kItemDescriptionEditSize, text, kItemDescriptionEditSize - 1);
    }
  }
  // The up arrow shows while lines are scrolled off the top, the down arrow while the text runs
  // past the bottom.
  if (BackgroundScroll > 0) DrawScrollArrow(kScrollArrowUp, 8, 8 * kDescriptionTop, 8 * 38, 8);
  if (runsOn) DrawScrollArrow(kScrollArrowDown, 8, 8 * kDescriptionBottom, 8 * 38, 8);
  // While any entry is open, the wheel, the page keys and the scroll rows are left to the typing.
  if (Editing()) return;
  if (MouseInTextRow(kDescriptionTop, 1, 38, 4, 1, 0)) {
    const int wheel = GetMouseWheel();
    if (wheel > 0 && BackgroundScroll > 0) --BackgroundScroll;
    else if (wheel < 0 && runsOn) ++BackgroundScroll;
  }
  if (TakeKey(kKeyPageUp) && BackgroundScroll > 0) --BackgroundScroll;
  if (TakeKey(kKeyPageDown) && runsOn) ++BackgroundScroll;
  if (CursorShape == kCursorLink) return;  // a link of the text is under the pointer
  // A click on the top row scrolls up one line and a click on the bottom row scrolls down one;
  // with nothing to scroll, the refused cursor shows and the click is latched without effect.
  if (PointerOnCells(1, kDescriptionTop, 38)) {
    SetHoverCaption("Scroll Up");
    CursorShape = BackgroundScroll > 0 ? kCursorScrollUp : kCursorRefused;
    if (ButtonPressed(0)) {
      LatchButton(0);
      if (BackgroundScroll > 0) --BackgroundScroll;
    }
  } else if (PointerOnCells(1, kDescriptionBottom, 38)) {
    SetHoverCaption("Scroll Down");
    CursorShape = runsOn ? kCursorScrollDown : kCursorRefused;
    if (ButtonPressed(0)) {
      LatchButton(0);
      if (runsOn) ++BackgroundScroll;
    }
  }
}

// The threat range a keen weapon shows.
int32_t KeenLowest(int32_t lowest) {
  // A keen weapon doubles its threat range: 19-20 becomes 17-20 and 20 becomes 19-20; lowest
  // values outside 17 to 20 are shown unchanged.
  switch (lowest) {
    case 20: return 19;
    case 19: return 17;
    case 18: return 15;
    case 17: return 13;
    default: return lowest;
  }
}

void ValuesBlock(const CraftedWeaponRecord& item) {
  char value[32];
  // Armour reuses the weapon fields: dieSides holds the armour bonus, critMultiplier the spell
  // failure, dieCount the maximum Dexterity bonus and critLow the armour penalty.
  const bool armour = item.itemType >= kFirstShieldType;
  if (armour) {
    std::snprintf(value, sizeof value, "%i", item.dieSides);
    LabelledValue("Armor Bonus:", 1, 10, value, 13, "Armor Class", "Armor Class", 41005);
  } else {
    LabelledValue("Handling:", 1, 10, Word(kHandlingWords, item.handling, 1), 10, "Weapon Concepts", "Weapon Concepts",
                  43001);
  }
  LabelledValue("Proficiency:", 18, 10, Word(kProficiencyWords, item.proficiency, 1), 30, "Weapon Concepts",
                "Weapon Concepts", 43001);
  if (armour) {
    std::snprintf(value, sizeof value, "%i", item.critMultiplier);
    LabelledValue("Spell Failure:", 1, 11, value, 15, "Spell Failure", "Spell Failure", 61083);
    // Types 36 and 37 show "-" for the maximum Dexterity bonus; later types show dieCount.
    if (item.itemType <= 37) std::snprintf(value, sizeof value, "-");
    else std::snprintf(value, sizeof value, "%i", item.dieCount);
    LabelledValue("Max Dex Bonus:", 18, 11, value, 32, "Restricted Dexterity", "Restricted Dex Bonus", 61088);
    std::snprintf(value, sizeof value, "%i", item.critLow);
    LabelledValue("Armor Penalty:", 1, 12, value, 15, "Armor Check Penalty", "Armor Check Penalty", 41018);
  } else {
    // Damage reads as dice plus enhancement: a die count of 1, 8 sides and enhancement 2 give
    // "1D8+2"; with enhancement 0 the result is just "1D8".
    if (item.enhancement > 0) std::snprintf(value, sizeof value, "%iD%i+%i", item.dieCount, item.dieSides, item.enhancement);
    else std::snprintf(value, sizeof value, "%iD%i", item.dieCount, item.dieSides);
    LabelledValue("Damage:", 1, 11, value, 8, "Damage Rolls", "Damage Rolls", 41004);
    // Property slot 19 set to 1 marks a keen weapon, so its threat range widens before it is
    // shown.
    const int32_t lowest = item.properties[kKeenProperty - 1] == 1 ? KeenLowest(item.critLow) : item.critLow;
    if (lowest == 20) std::snprintf(value, sizeof value, "*%i", item.critMultiplier);
    else std::snprintf(value, sizeof value, "%i-20/*%i", lowest, item.critMultiplier);
    LabelledValue("Criticals:", 18, 11, value, 28, "Critical Hits", "Critical Hits", 43015);
    if (item.handling == kHandlingRanged) {
      PageTextAt("Range:", kStyleLabel, 1, 12);
      std::snprintf(value, sizeof value, "%i Feet", item.range);
      PageTextAt(value, kStyleValue, 7, 12);
    }
  }
  // Enhancement is shown for weapons and armour alike, with a plus sign even when it is 0.
  std::snprintf(value, sizeof value, "+%i", item.enhancement);
  LabelledValue("Enhancement:", 18, 12, value, 31, "Magic Weapons", "Magic Weapons", 43005);
}

// One line of the special attributes, linked to its page.
void AttributeLine(const char* text, int style, int row, const char* caption, int32_t topic) {
  // Each line is hot over 33 cells from column 1, and its caption serves as both the hint and the
  // page name.
  Link(text, style, 1, row, 33, caption, caption, topic);
}

void SpecialAttributes(const CraftedWeaponRecord& item) {
  PageTextAt("Special Attributes", kStyleLabel, 1, 14);
  // Lines stack down from row 15, one row per attribute present, in the order below.
  int row = 15;
  if (item.masterwork == 1) AttributeLine("Masterwork", kStyleValue, row++, "Masterwork", 43002);
  if (item.composite == 1)
    AttributeLine("Composite (Add STR bonus to damage)", kStyleValue, row++, "Composite Bows", 62008);
  if (item.chargeDouble == 1)
    AttributeLine("Deals double damage Vs charging", kStyleValue, row++, "Bonus Against Charging", 43137);
  // A wand line needs a spell inside the spell table and at least one charge; 3 charges give a
  // line starting "3*" followed by the spell's capitalised keyword, which also names its help
  // page.
  if (item.itemType == kItemTypeWand && item.spell > 0 && item.spell < kSpellRows && item.charges > 0) {
    char keyword[64], line[80];
    CapitaliseWords(keyword, SpellKeywordFull(item.spell), 1);
    std::snprintf(line, sizeof line, "%i*%s", item.charges, keyword);
    const int32_t topic = SpellHelpPage(item.spell);
    AttributeLine(line, kStyleTitle, row++, keyword, topic);
  }
  // A quest item gets a plain white line with no link.
  if (item.noSale == kQuestItem) PageTextAt("Quest Item", kStyleWhite, 1, row++);
  for (int k = 0; k < kCraftedProperties; ++k) {
    // Only a slot value of exactly 1 shows its property line.
    if (item.properties[k] != 1) continue;
    const PropertyLine& p = kPropertyLines[k];
    AttributeLine(p.text, p.style, row++, p.caption, p.topic);
  }
}

}  // namespace

// Draws the sheet of crafted row r for one frame. Returns 0 without drawing when r is outside 1 to
// kCraftedRows - 1 or the row's type is 0, and 1 otherwise.
int DrawItemDetailsScreen(int r) {
  // The caption and cursor are reset first, so each part below can claim them for what lies under
  // the pointer; Description relies on this when it checks for a link cursor.
  std::memset(HoverCaption, 0, 100);
  CursorShape = kCursorRest;
  // The blink advances before the row check, so it keeps running even on a refused row.
  if (++g_blinkCounter >= kBlinkFrames) {
    g_blinkCounter = 0;
    g_caretShown = !g_caretShown;
  }
  if (r < 1 || r >= kCraftedRows || CraftedWeapons[r].itemType == 0) return 0;
  // Typing begun on another page, or on another item's sheet, is dropped.
  CreatureTextEntryStillOpen();
  const CraftedWeaponRecord& item = CraftedWeapons[r];
  // Only an item the party holds may have its name and description edited.
  const bool editable = IsItemHeldByParty(static_cast<uint32_t>(r));

  DrawFramedBox(0, 0, 1);
  // Separators at rows 4, 9 and 13 split off the name block, the description box, the values and
  // the special attributes.
  for (int row : {4, 9, 13}) DrawSeparatorLine(row, 1, 38, row);
  DrawFigureSprite(kBackdropFigure, 8, 8, 0xFFFFFFFFu, 0);
  // The icon is drawn over the backdrop at the same place, so this order matters.
  DrawFigureSprite(item.icon, 8, 8, 0xFFFFFFFFu, 0);
  NameRow(r, editable);
  Headline(item);
  DamageKindAndPrice(item);
  Description(r, editable);
  ValuesBlock(item);
  SpecialAttributes(item);
  EndCharacterPage(true);
  return 1;
}
