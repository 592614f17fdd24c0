/*
 * Checks a script argument against its kind's range, and for a refused value logs the command, the
 * value, the range's name and its Said() text.
 */
#include "adventure/script_op_args.h"

#include "adventure/script_faults.h"

bool ScriptArgFits(ScriptArg kind, int64_t value, const char* command, int64_t before) {
  const ScriptArgRange& range = ScriptArgRangeOf(kind, before);
  if (range.Holds(value)) return true;
  ScriptDebugLine("%s: %lld is not %s %s", command, static_cast<long long>(value), range.what, range.Said().c_str());
  return false;
}
