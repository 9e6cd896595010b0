#include "voranaocx/engine/message_pump.h"

#include <atomic>

namespace voranaocx {

namespace {
std::atomic<MessagePump> g_pump{nullptr};
}  // namespace

void SetMessagePump(MessagePump pump) { g_pump.store(pump); }

void PumpMessages() {
  if (MessagePump pump = g_pump.load()) pump();
}

}  // namespace voranaocx
