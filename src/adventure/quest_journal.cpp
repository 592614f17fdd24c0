/*
 * Keeps the quest journal, a vector of kJournalEntryCount entries each holding text, a value and a
 * state, and runs the script commands that write, set and test those entries. Writing and setting
 * first grow the vector to full size, so they work even before ResetQuestJournal has run. Testing
 * does not grow it, so a test on an empty journal writes a debug line and fails.
 */
#include "adventure/quest_journal.h"

#include <algorithm>
#include <cstring>

#include "adventure/script_faults.h"
#include "adventure/script_op_args.h"
#include "engine/click_sound.h"
#include "engine/sound.h"

std::vector<JournalEntry> QuestJournal;

namespace {

// The entry, or null (with a debug line) outside the journal.
JournalEntry* EntryAt(int entry, const char* command) {
  if (!ScriptArgFits(kArgJournalEntry, entry, command)) return nullptr;
  if (static_cast<size_t>(entry) >= QuestJournal.size()) {
    ScriptDebugLine("%s: the journal holds no entry %i", command, entry);
    return nullptr;
  }
  return &QuestJournal[static_cast<size_t>(entry)];
}

}  // namespace

JournalEntry ResetJournalEntry() { return JournalEntry{}; }

void ResetQuestJournal() {
  QuestJournal.clear();
  QuestJournal.resize(kJournalEntryCount, ResetJournalEntry());
}

void WriteJournalText(int entry, const char* text, int append, uint32_t value) {
  if (QuestJournal.size() < kJournalEntryCount) QuestJournal.resize(kJournalEntryCount, ResetJournalEntry());
  JournalEntry* e = EntryAt(entry, "journal text");
  if (!e) return;
  const char* source = text ? text : "";
  const size_t length = strnlen(source, kJournalTextLimit);
  if (append != 1) e->text.clear();
  // Text already over the limit is cut back first, so the room computed next cannot underflow.
  if (e->text.size() > kJournalTextLimit) e->text.resize(kJournalTextLimit);
  const size_t room = kJournalTextLimit - e->text.size();
  if (length > room) ScriptDebugLine("journal text: entry %i is cut at %u bytes", entry, kJournalTextLimit);
  // Only what fits is appended: with 30 bytes of room, a 50-byte text adds its first 30 and leaves
  // the debug line.
  e->text.append(source, length < room ? length : room);
  e->value = value;
  // A first write starts an entry that had not been started; any other state stays as it is.
  if (e->state == kJournalNotStarted) e->state = kJournalStarted;
  e->length = static_cast<uint32_t>(e->text.size());
  PlaySampleOnIdleChannel(kJournalSample, kSoundChannelCount);
}

void SetJournalState(int entry, uint32_t state) {
  if (QuestJournal.size() < kJournalEntryCount) QuestJournal.resize(kJournalEntryCount, ResetJournalEntry());
  JournalEntry* e = EntryAt(entry, "journal state");
  if (!e) return;
  // Completion is refused for an entry whose state is below kJournalStarted; any other state,
  // including a lower one, is set as given.
  if (state == kJournalCompleted && e->state < kJournalStarted) return;
  e->state = state;
}

bool JournalEntryHasState(int entry, uint32_t state) {
  const JournalEntry* e = EntryAt(entry, "journal test");
  return e && e->state == state;
}
