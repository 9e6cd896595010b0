#include "voranaocx/engine/message_pump.h"

#include <atomic>

namespace voranaocx {

namespace {
std::atomic<MessagePump> g_pump{nullptr};
thread_local StopCheck t_stopCheck = nullptr;
thread_local void* t_stopContext = nullptr;
}  // namespace

void SetMessagePump(MessagePump pump) { g_pump.store(pump); }

void SetStopCheck(StopCheck check, void* context) {
  t_stopCheck = check;
  t_stopContext = context;
}

bool StopAsked() { return t_stopCheck && t_stopCheck(t_stopContext); }

void StopIfAsked() {
  if (StopAsked()) throw ConversionStopped();
}

void PumpMessages() {
  if (MessagePump pump = g_pump.load()) pump();
  StopIfAsked();
}

}  // namespace voranaocx
