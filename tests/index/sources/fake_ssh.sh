#!/bin/sh
# Stands in for ssh in the tests: drops ssh's options and the host and runs
# the remote command here, its standard input and output the client's pipe.
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do shift; done
shift 2
exec "$@"
