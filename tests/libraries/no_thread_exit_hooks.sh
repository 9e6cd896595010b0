#!/bin/sh
# Fails when a shared library registers thread-local destructors. Such a
# library is unloaded only when its threads end: in a host that closed it,
# that happens at exit, inside whatever library call ends the thread's
# destructors (iconv_close holding iconv's lock, for one), and its own
# clean-up then waits on that lock for ever.
status=0
for library in "$@"; do
  if nm -D --undefined-only "$library" | grep -q '__cxa_thread_atexit'; then
    echo "$library registers thread-local destructors (a thread_local object with a destructor)" >&2
    status=1
  fi
done
exit $status
