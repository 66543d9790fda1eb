#!/bin/sh
# Runs a test in folders of its own, emptied first:
#     own-folders.sh FOLDER TEST...
# CTest names FOLDER/home as the test's HOME and FOLDER/config as its XDG_CONFIG_HOME, so that
# neither the test nor a program it starts reads or writes the user's, and no run sees what an
# earlier one left.
folder=$1
shift
rm -rf "$folder" && mkdir -p "$folder/home" "$folder/config" || exit 1
exec "$@"
