/*
 * Keeps the last script debug line, cut to its buffer, counts every line, and logs each one while
 * DebugMode is 1.
 */
#include "adventure/script_faults.h"

#include <cstdarg>
#include <cstdio>

#include "engine/frame.h"
#include "engine/message_log.h"

char LastScriptDebugLine[kScriptDebugLineSize] = {};
int ScriptDebugLineCount = 0;

void ScriptDebugLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer line to 159 characters and always terminates it.
  std::vsnprintf(LastScriptDebugLine, sizeof LastScriptDebugLine, format, args);
  va_end(args);
  ++ScriptDebugLineCount;
  if (DebugMode == 1) LogMessage("DEBUG - Script: %s.\r", LastScriptDebugLine);
}

void ResetScriptFaults() {
  LastScriptDebugLine[0] = '\0';
  ScriptDebugLineCount = 0;
}
