// The sheet of a base item: its picture, name, type and price, its
// description with links, and a sentence on its magic made from its type
// and bonus amount.
#include <cstdio>
#include <cstring>

#include "engine/last_screen.h"
#include "engine/page_history.h"
#include "engine/sprite_sheets.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "rules/casting_rules.h"
#include "rules/item_tables.h"
#include "screens/character/character_screens.h"
#include "screens/character/page_kit.h"
#include "screens/character/sheet_description.h"
#include "screens/character/sheet_texts.h"

namespace {

// Border frames and the outline box are drawn with this tint. The framed box's fill is the second
// value.
constexpr uint32_t kFrameTint = 0xFFBEBEBEu, kFill = 0xFF787878u;
constexpr int kBorderSheet = 53, kRuleLeft = 85, kRuleRight = 112;
constexpr int kItemBackdropFigure = 405;
constexpr int kTypeNameCount = 39;
// One description box value goes to both the drawing call and the scrolling call, so the two work
// on the same area.
constexpr DescriptionBox kDescription = {14, 71, false};

// The sentences of the magic items by base type, "" for the types that have
// none of their own (%i the bonus amount).
const char* SentenceOfType(int32_t type) {
  // Each case returns a printf format. A sentence without %i ignores the bonus it is formatted
  // with. Cases 26 and 27 use %% for a literal percent sign, so a bonus of 20 reads "Concealment
  // of 20%".
  switch (type) {
    case 38: return "This \xA3Ring_of_Protection\xA3 is a \xA3Magic_Item\xA3 that gives a \xA3" "Deflection\xA3 bonus of +%i to the \xA3" "Armor_Class\xA3.";
    case 37: return "This \xA3Ring_of_Sonic_Resistance\xA3 is a \xA3Magic_Item\xA3 that reduces \xA3Sonic_Damage\xA3 by %i points.";
    case 36: return "This \xA3Ring_of_Electricity_Resistance\xA3 is a \xA3Magic_Item\xA3 that reduces \xA3" "Electricity_Damage\xA3 by %i points.";
    case 35: return "This \xA3Ring_of_Acid_Resistance\xA3 is a \xA3Magic_Item\xA3 that reduces \xA3" "Acid_Damage\xA3 by %i points.";
    case 34: return "This \xA3Ring_of_Cold_Resistance\xA3 is a \xA3Magic_Item\xA3 that reduces \xA3" "Cold_Damage\xA3 by %i points.";
    case 33: return "This \xA3Ring_of_Fire_Resistance\xA3 is a \xA3Magic_Item\xA3 that reduces \xA3" "Fire_Damage\xA3 by %i points.";
    case 32: return "This \xA3Helm_of_Wisdom\xA3 is a \xA3Magic_Item\xA3 that increases \xA3Wisdom\xA3 by %i points.";
    case 31: return "This \xA3" "Circlet_of_Intellect\xA3 is a \xA3Magic_Item\xA3 that increases \xA3Intelligence\xA3 by %i points.";
    case 30: return "The \xA3" "Cloak_of_Faith\xA3 is a \xA3Magic_Item\xA3 that grants damage reduction 5 \xA3/Unholy\xA3.";
    case 29: return "This \xA3" "Cloak_of_Spell_Resistance\xA3 is a \xA3Magic_Item\xA3 that gives \xA3Spell_Resistance\xA3 %i.";
    case 28: return "This \xA3" "Cloak_of_Resistance\xA3 is a \xA3Magic_Item\xA3 that gives a bonus of %i to all \xA3Saving_Throws\xA3.";
    case 27: return "This \xA3" "Cloak_of_Displacement\xA3 is a \xA3Magic_Item\xA3 that gives a \xA3" "Concealment\xA3 of %i%%.";
    case 26: return "This \xA3" "Cloak_of_Blur\xA3 is a \xA3Magic_Item\xA3 that gives a \xA3" "Concealment\xA3 of %i%%.";
    case 25: return "This \xA3" "Cloak_of_the_Spider\xA3 is a \xA3Magic_Item\xA3 that makes you \xA3Immune_to_Entangle_and_Web\xA3 effects.";
    case 24: return "These \xA3" "Bracers_of_Dexterity\xA3 are a \xA3Magic_Item\xA3 giving a +%i bonus to \xA3" "Dexterity\xA3.";
    case 23: return "These \xA3" "Bracers_of_Armor\xA3 are a \xA3Magic_Item\xA3 giving a +%i bonus to \xA3" "Armor_Class\xA3.";
    case 22: return "These \xA3" "Boots_of_Striding\xA3 are a \xA3Magic_Item\xA3 giving a +10 bonus to \xA3Speed\xA3.";
    case 21: return "This \xA3" "Belt_of_Giant_Strength\xA3 is a \xA3Magic_Item\xA3 that gives a +%i bonus to \xA3Strength\xA3.";
    case 20: return "This \xA3Health_Amulet\xA3 is a \xA3Magic_Item\xA3 that gives a +%i bonus to \xA3" "Constitution\xA3.";
    case 8: return "This \xA3Sleeping_Arrow\xA3 is a \xA3Magic_Item\xA3 that has a chance to make any creature not immune to sleep effects unconscious.";
    default: break;
  }
  // Types 9 to 16 share one arrow sentence. Any type not matched above, including 0 and negative
  // values, gets the no-properties sentence.
  if (type >= 9 && type <= 16)
    return "This \xA3Slaying_Arrow\xA3 is a \xA3Magic_Item\xA3 that can kill a creature of the appropriate race on the spot.";
  return "This item has no magical properties.";
}

const ItemRecord* BaseItemOfCode(int code) {
  // The row is the code minus kFirstBaseItemCode. For example, kFirstBaseItemCode + 3 gives row 3.
  // A code at or below the first code, or one whose row reaches kItemRows, gives nullptr.
  if (code <= static_cast<int>(kFirstBaseItemCode) || code - static_cast<int>(kFirstBaseItemCode) >= kItemRows)
    return nullptr;
  return &ItemTable[code - kFirstBaseItemCode];
}

}  // namespace

void ItemPropertiesSentence(int32_t baseType, int32_t bonus, char (&out)[kPropertiesSentenceSize]) {
  // Zero-filling first leaves out NUL-ended before CapitaliseWords writes into it and strlen
  // measures it.
  std::memset(out, 0, sizeof out);
  if (baseType == 19) {
    char built[kPropertiesSentenceSize] = {};
    // The sentence is left open after the spell keyword. The closing pair is appended only after
    // capitalising, so CapitaliseWords never sees it.
    std::snprintf(built, sizeof built, "This \xA3Magic_Scroll\xA3 contains the spell \xA3%s", SpellKeywordFull(bonus));
    CapitaliseWords(out, built, 0);
    const size_t n = std::strlen(out);
    // The append needs three bytes (two characters and the NUL) at positions n to n+2. It is
    // skipped when they would not fit, leaving the sentence unclosed.
    if (n + 2 < sizeof out) std::memcpy(out + n, "\xA3.", 3);
    return;
  }
  // snprintf cuts an over-long sentence to the buffer and still ends it with a NUL.
  std::snprintf(out, sizeof out, SentenceOfType(baseType), bonus);
}

// The whole frame is drawn before the code is checked, so an unknown code still shows the bordered
// page and the navigation bar. The return value is always 1.
int DrawItemPropertiesScreen(int itemCode) {
  LastScreenDrawn = "DrawItemPropertiesScreen";
  BeginCharacterPage();
  DrawFramedBox(kFrameTint, kFill, 4);
  DrawSeparatorLine(4, 0, 39, 4);
  DrawSheetFrame(kBorderSheet, kRuleLeft, 0, 32, kFrameTint);
  DrawSheetFrame(kBorderSheet, kRuleRight, 312, 32, kFrameTint);
  DrawSeparatorLine(15, 0, 39, 15);
  DrawSheetFrame(kBorderSheet, kRuleLeft, 0, 120, kFrameTint);
  // Four stacked frames, kRuleRight to kRuleRight + 3, at y 120, 128, 136 and 144.
  for (int i = 0; i < 4; ++i) DrawSheetFrame(kBorderSheet, kRuleRight + i, 312, 120 + 8 * i, kFrameTint);

  // A code past the base item table names no item: the page stays empty.
  if (const ItemRecord* item = BaseItemOfCode(itemCode)) {
    // The backdrop figure goes first so the item's icon is drawn over it.
    DrawFigureIcon(0, 0, kItemBackdropFigure, 1, 1, 0xFFFFFFFFu, 0);
    DrawFigureIcon(0, 0, item->icon, 1, 1, 0xFFFFFFFFu, 0);
    char name[kCaptionShown + 1];
    // The name is cut to kCaptionShown characters. The extra byte keeps it NUL-ended even when the
    // field is full.
    CopyCut(name, sizeof name, item->name, kCaptionShown);
    PageTextAt(name, kStyleTitle, 4, 1);
    // Only types 1 to 38 index the name table. Type 0 and larger values draw no type line.
    if (item->baseType > 0 && item->baseType < kTypeNameCount) {
      char type[sizeof BaseItemTypeNames[0] + 1];
      CopyCut(type, sizeof type, BaseItemTypeNames[item->baseType], sizeof BaseItemTypeNames[0]);
      PageTextAt(type, kStyleValue, 4, 2);
    }
    PageTextAt("Price:", kStyleLabel, 27, 3);
    DrawTextF(kStyleValue, 33, 3, "%i", item->price);

    // The buffer is one byte larger than the field, so a field filled to its end without a NUL
    // still prints as a terminated string.
    char description[sizeof item->description + 1];
    CopyCut(description, sizeof description, item->description, sizeof item->description);
    // The flag returned from drawing goes straight to the scroll call with the same box.
    const bool more = DrawSheetDescription(description, kDescription);
    ScrollSheetDescription(kDescription, more);

    char sentence[kPropertiesSentenceSize];
    ItemPropertiesSentence(item->baseType, item->bonus, sentence);
    PageTextAt("Magical Properties", kStyleLabel, 1, 16);
    // The sentence is drawn as linked text from column 1, row 18.
    DrawSideLinkedText(sentence, kStyleLabel, 1, 18, 38, 25);
  }
  EndCharacterPage(true);
  return 1;
}
