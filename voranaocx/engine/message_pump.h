// The host's message pump, which long conversions call between steps so
// that the host's window stays alive. Nothing happens until a host installs
// one.
#pragma once

namespace voranaocx {

using MessagePump = void (*)();

// Installs pump for the whole process; nullptr removes it.
void SetMessagePump(MessagePump pump);
// Runs the installed pump once, if any.
void PumpMessages();

}  // namespace voranaocx
