// Achievements that scripts grant at story points (command 108): each number
// marks progress bytes of the running game and reports the achievements.
#pragma once
#include <cstdint>

// The numbers a script grants by, in each adventure. The introductory
// adventure grants by its story numbers alone; the main adventure by the
// summary check, the treasure check and its story numbers, each with the
// grades the running game's options give.
struct AchievementGrant {
  int8_t slot;  // -1 none
  const char* identifier;
};

// A story number of the main adventure: the base grant and the Ironman, the
// unused-word-10 and the no-maximised-abilities grades.
struct AchievementStoryRow {
  int32_t number;
  AchievementGrant base, ironman, word10, word9;
};

inline constexpr AchievementGrant kNoGrant = {-1, nullptr};

inline constexpr AchievementStoryRow kAchievementStoryRows[] = {
    {3, {3, "ACHIEVEMENT_RELIC_HUNTER"}, {4, "ACHIEVEMENT_RELIC_MASTER"}, kNoGrant, kNoGrant},
    {12, {12, "ACHIEVEMENT_WYRM_SLAYER"}, {9, "ACHIEVEMENT_WYRM_MASTER"}, {10, "ACHIEVEMENT_WYRM_EXPERT"},
     {11, "ACHIEVEMENT_WYRM_ADEPT"}},
    {13, {13, "ACHIEVEMENT_LICH_SLAYER"}, kNoGrant, kNoGrant, kNoGrant},
    {14, {14, "ACHIEVEMENT_NEGOTIATOR"}, kNoGrant, kNoGrant, kNoGrant},
    {18, {18, "ACHIEVEMENT_HILL_GIANT_SLAYER"}, {15, "ACHIEVEMENT_HILL_GIANT_MASTER"},
     {16, "ACHIEVEMENT_HILL_GIANT_EXPERT"}, {17, "ACHIEVEMENT_HILL_GIANT_ADEPT"}},
    {19, {19, "ACHIEVEMENT_HERO_OF_THE_REALM"}, kNoGrant, kNoGrant, kNoGrant},
    {20, {20, "ACHIEVEMENT_ORCISH_ALLIANCE"}, kNoGrant, kNoGrant, kNoGrant},
    {21, {21, "ACHIEVEMENT_LIBERATOR"}, kNoGrant, kNoGrant, kNoGrant},
    {25, {25, "ACHIEVEMENT_FROST_GIANT_SLAYER"}, {22, "ACHIEVEMENT_FROST_GIANT_MASTER"},
     {23, "ACHIEVEMENT_FROST_GIANT_EXPERT"}, {24, "ACHIEVEMENT_FROST_GIANT_ADEPT"}},
    {29, {29, "ACHIEVEMENT_FIRE_GIANT_SLAYER"}, {26, "ACHIEVEMENT_FIRE_GIANT_MASTER"},
     {27, "ACHIEVEMENT_FIRE_GIANT_EXPERT"}, {28, "ACHIEVEMENT_FIRE_GIANT_ADEPT"}},
    {30, {30, "ACHIEVEMENT_HERO_OF_THE_TOWER"}, kNoGrant, kNoGrant, kNoGrant},
    {33, {33, "ACHIEVEMENT_ORC_SLAYER"}, {31, "ACHIEVEMENT_ORC_MASTER"}, kNoGrant, {32, "ACHIEVEMENT_ORC_ADEPT"}},
    {34, {34, "ACHIEVEMENT_ELEMENTAL_SLAYER"}, kNoGrant, kNoGrant, kNoGrant},
    {35, {35, "ACHIEVEMENT_MAGE_DEFENDER"}, kNoGrant, kNoGrant, kNoGrant},
    {36, {36, "ACHIEVEMENT_SUPREME_KNIGHT_OF_COMPASSION"}, kNoGrant, kNoGrant, kNoGrant},
    {40, {40, "ACHIEVEMENT_SUPREME_KNIGHT_PROTECTOR"}, {37, "ACHIEVEMENT_SUPREME_KNIGHT_COMMANDER"},
     {38, "ACHIEVEMENT_SUPREME_KNIGHT_VETERAN"}, {39, "ACHIEVEMENT_SUPREME_KNIGHT_WARRIOR"}},
    {41, {41, "ACHIEVEMENT_MASTER_TACTICIAN"}, kNoGrant, kNoGrant, kNoGrant},
    {42, {42, "ACHIEVEMENT_TAKE_ME_TO_YOUR_LEADER"}, kNoGrant, kNoGrant, kNoGrant},
    {46, {46, "ACHIEVEMENT_GIANT_SPIDER_SLAYER"}, {43, "ACHIEVEMENT_GIANT_SPIDER_MASTER"},
     {44, "ACHIEVEMENT_GIANT_SPIDER_EXPERT"}, {45, "ACHIEVEMENT_GIANT_SPIDER_ADEPT"}},
    {50, {50, "ACHIEVEMENT_DEMON_SLAYING_WARRIOR"}, {47, "ACHIEVEMENT_DEMON_SLAYING_MASTER"},
     {48, "ACHIEVEMENT_DEMON_SLAYING_EXPERT"}, {49, "ACHIEVEMENT_DEMON_SLAYING_ADEPT"}},
    {54, {54, "ACHIEVEMENT_ORC_STOCKADE_WARRIOR"}, {51, "ACHIEVEMENT_ORC_STOCKADE_MASTER"},
     {52, "ACHIEVEMENT_ORC_STOCKADE_EXPERT"}, {53, "ACHIEVEMENT_ORC_STOCKADE_ADEPT"}},
    {55, {55, "ACHIEVEMENT_CONQUEROR_OF_THE_ICY_KINGDOM"}, kNoGrant, kNoGrant, kNoGrant},
    {56, {56, "ACHIEVEMENT_SUDDEN_OVERTHROW"}, kNoGrant, kNoGrant, kNoGrant},
    {60, {60, "ACHIEVEMENT_HERO_OF_TANELIZ"}, {57, "ACHIEVEMENT_LEGENDARY_HERO_OF_TANELIZ"},
     {58, "ACHIEVEMENT_RENOWNED_HERO_OF_TANELIZ"}, {59, "ACHIEVEMENT_PRAISED_HERO_OF_TANELIZ"}},
    {61, {61, "ACHIEVEMENT_ESCAPE_MASTER"}, kNoGrant, kNoGrant, kNoGrant},
    {62, {62, "ACHIEVEMENT_FEARLESS_TRAVELLER"}, kNoGrant, kNoGrant, kNoGrant},
    {66, {66, "ACHIEVEMENT_DOWNFALL_OF_ICARUS"}, {63, "ACHIEVEMENT_LEGENDARY_DOWNFALL_OF_ICARUS"},
     {64, "ACHIEVEMENT_RENOWNED_DOWNFALL_OF_ICARUS"}, {65, "ACHIEVEMENT_FAMED_DOWNFALL_OF_ICARUS"}},
    {67, {67, "ACHIEVEMENT_DESTROYER"}, kNoGrant, kNoGrant, kNoGrant},
    {71, {71, "ACHIEVEMENT_DOWNFALL_OF_KESSA"}, {68, "ACHIEVEMENT_LEGENDARY_DOWNFALL_OF_KESSA"},
     {69, "ACHIEVEMENT_RENOWNED_DOWNFALL_OF_KESSA"}, {70, "ACHIEVEMENT_FAMED_DOWNFALL_OF_KESSA"}},
    {72, {72, "ACHIEVEMENT_ELVISH_ALLIANCE"}, kNoGrant, kNoGrant, kNoGrant},
    {76, {76, "ACHIEVEMENT_SUNKEN_CRYPT_WARRIOR"}, {73, "ACHIEVEMENT_SUNKEN_CRYPT_MASTER"},
     {74, "ACHIEVEMENT_SUNKEN_CRYPT_EXPERT"}, {75, "ACHIEVEMENT_SUNKEN_CRYPT_ADEPT"}},
    {80, {80, "ACHIEVEMENT_GNOLL_SLAYER"}, {77, "ACHIEVEMENT_GNOLL_MASTER"}, {78, "ACHIEVEMENT_GNOLL_EXPERT"},
     {79, "ACHIEVEMENT_GNOLL_ADEPT"}},
    {82, {82, "ACHIEVEMENT_WEAPONCRAFTING_EXPERT"}, {81, "ACHIEVEMENT_WEAPONCRAFTING_MASTER"}, kNoGrant, kNoGrant},
    {84, {84, "ACHIEVEMENT_WEAPONCRAFTING_WARRIOR"}, {83, "ACHIEVEMENT_WEAPONCRAFTING_ADEPT"}, kNoGrant, kNoGrant},
    {88, {88, "ACHIEVEMENT_DWARF_KING_SLAYER"}, {85, "ACHIEVEMENT_DWARF_KING_MASTER"},
     {86, "ACHIEVEMENT_DWARF_KING_EXPERT"}, {87, "ACHIEVEMENT_DWARF_KING_ADEPT"}},
    {89, {89, "ACHIEVEMENT_DWARF_KING_OVERTHROW"}, kNoGrant, kNoGrant, kNoGrant},
    {90, {90, "ACHIEVEMENT_DEFENDER_OF_THE_CROWN"}, kNoGrant, kNoGrant, kNoGrant},
    {94, {94, "ACHIEVEMENT_DRAGON_SLAYER"}, {91, "ACHIEVEMENT_DRAGON_MASTER"}, {92, "ACHIEVEMENT_DRAGON_EXPERT"},
     {93, "ACHIEVEMENT_DRAGON_ADEPT"}},
};

// The introductory adventure's numbers 103 to 116 each grant the slot a
// hundred below the number.
inline constexpr const char* kIntroAchievementIdentifiers[] = {
    "ACHIEVEMENT_TREASURE_RAIDER", "ACHIEVEMENT_SAVIOUR",         "ACHIEVEMENT_ELEMENTAL_HUNTER",
    "ACHIEVEMENT_FIERY_ALLIANCE",  "ACHIEVEMENT_SPIDER_SLAYER",   "ACHIEVEMENT_ARACHNID_ALLIANCE",
    "ACHIEVEMENT_ASSASSIN",        "ACHIEVEMENT_ANGEL_OF_JUSTICE", "ACHIEVEMENT_RAMPAGER",
    "ACHIEVEMENT_RESCUER",         "ACHIEVEMENT_TROLL_SLAYER",    "ACHIEVEMENT_VANQUISHER",
    "ACHIEVEMENT_HERO_OF_THE_CATACOMB", "ACHIEVEMENT_BARBARIAN",
};
constexpr int32_t kFirstIntroAchievementNumber = 103;
constexpr int32_t kLastIntroAchievementNumber = 116;
// The main adventure's summary check (the great leader, Ironman and valorous
// grants) and its treasure check by the party's gold.
constexpr int32_t kSummaryAchievementNumber = 0;
constexpr int32_t kTreasureAchievementNumber = 5;

// Nothing happens without the achievements client. A slot newly granted is
// counted; the party score is submitted once with the count when it is not 0.
void UnlockAchievement(int32_t number);
