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
# A plan and a results log, so that those formats have seeds with records in them.
"$cli" shopping add-invention Rifter 3 >/dev/null
"$cli" shopping add-build Wolf 10 >/dev/null
python3 - <<'PY'
import struct
def configuration(name, ident, decryptor, meta, max_runs, runs, me, pe, location):
    raw = name.encode("latin-1")
    record = bytes([len(raw)]) + raw.ljust(255, b"\0")
    record += struct.pack("<iii", ident, decryptor, meta) + bytes([max_runs, 0, 0, 0])
    return record + struct.pack("<iiiii", runs, me, pe, location, 0)[:16]
def result(type_id, configuration_id, success, date):
    return struct.pack("<ii", type_id, configuration_id) + bytes([success]) + bytes(7) + \
        struct.pack("<d", date)
body = struct.pack("<d", 0.41) + struct.pack("<i", 2)
body += configuration("Plain runs", 5, -1, 0, 1, 10, -4, -4, 0)
body += configuration("Meta 1", 2, -1, 1, 0, 1, -4, -4, 0)
for i, success in enumerate([1, 0, 1, 1]):
    body += result(11371, 5 if i < 3 else 2, success, 46372.5 + i)
open("user/InventionResults.dat", "wb").write(body)
PY
touch made
