#!/usr/bin/env bash
# What worker threads share, under ThreadSanitizer: the dive's tests, the
# converters on many workers, one console dive of every fixture on eight
# workers, with the threads that write its lines, a dive over index
# servers, whose sources are opened and read on threads of their own, and
# the index built on threads of its own and read from on the dive's
# workers, and the watch that reads its events and answers dives on a
# thread of its own while the index is refreshed. A report makes the
# program exit with its own status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-tsan"
cmake -S "$root" -B "$dir" -G Ninja -DKELPRA_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DKELPRA_GUI=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target dive_tests plugins_tests cli_tests index_sources_tests index_tests index_watch_tests
export KELPRA_SOURCE="$root" TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp"
cd "$dir/bin"
./dive_tests --gtest_brief=1
./plugins_tests --gtest_brief=1
./cli_tests --gtest_brief=1 --gtest_filter='CliWorkers.EveryFixtureOnEightWorkersGivesTheResultOfOne:BackgroundWriter.*'
./index_sources_tests --gtest_brief=1 --gtest_filter='ServedDive.*:WatchedDive.*'
./index_watch_tests --gtest_brief=1
./index_tests --gtest_brief=1 --gtest_filter='IndexedFilter.*:CandidateQuery.*:IndexedDive.ReadsUnchanged*:IndexedDive.FollowsFiles*:IndexedArchives.GiveThePlainDives*'
