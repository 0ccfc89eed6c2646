#!/usr/bin/env bash
# make-sample-folder.sh CLI DUMP SAMPLE_USER OUT: the sample folder the fuzz seeds come from,
# as scripts/make-sample-data lays it: the sample dump imported, then seeded (tree,
# filter, prices, settings). res/T1-T2.txt comes from the import.
set -euo pipefail
cli="$1" dump="$2" user="$3" out="$4"
rm -rf "$out"
mkdir -p "$out/res" "$out/user"
cd "$out"
"$cli" import-dump "$dump" >import.out 2>import.err || { cat import.out import.err >&2; exit 1; }
"$cli" seed "$user" >seed.out 2>seed.err || { cat seed.out seed.err >&2; exit 1; }
touch made
