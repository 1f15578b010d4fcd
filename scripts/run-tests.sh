#!/usr/bin/env bash
# The test command: installs what is needed, builds, starts a throwaway database server and
# runs every test, those of the database a second time on the server (the tests named
# "server:…"); stops the server. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCORVANE_SERVER_TESTS=ON
cmake --build build
server=$(mktemp -d /tmp/corvane-pg.XXXXXX)
trap 'bash scripts/test-server.sh stop "$server"' EXIT
export CORVANE_TEST_SERVER
# Fails the run (within a minute) when the server does not start; never waits for it forever.
CORVANE_TEST_SERVER=$(bash scripts/test-server.sh start "$server")
# No single test may hang the run either.
ctest --test-dir build --output-on-failure --timeout 900 "$@"
