#!/usr/bin/env python3
"""Writes a static data export in the JSON Lines form of the game's own, large enough to
time an import: by default 20,000 types and 5,000 blueprints, with names and descriptions
in eight languages, dogma lists and the fields an import skips, as the real files have.

    generate.py OUTDIR [--types N] [--blueprints M] [--zip FILE]

Item names come from the 2011 game dump beside the checkout (../shared/data/gamedump)
when it is there, else they are made up; the numbers are drawn from a fixed seed, so two
runs write the same bytes.
"""

import argparse
import json
import os
import random
import re
import zipfile

LANGUAGES = ["en", "de", "fr", "ja", "ru", "zh", "ko", "es"]
WORDS = ("hull armor shield capacitor module launcher turret drone frigate cruiser battleship "
         "industrial mining salvage reactor thruster sensor computer missile charge crystal "
         "plating membrane coil pump rig warp core field array matrix").split()


def dump_names():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "..", "shared", "data", "gamedump", "dbo_invTypes.sql")
    names = []
    if os.path.exists(path):
        pattern = re.compile(r"^VALUES\(\d+,\d+,'((?:[^']|'')*)'")
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = pattern.match(line)
                if m and m.group(1) and not m.group(1).startswith("#"):
                    names.append(m.group(1).replace("''", "'"))
    return names


def texts(rng, english, size):
    out = {}
    for lang in LANGUAGES:
        if lang == "en":
            out[lang] = english
        elif rng.random() < 0.95:  # now and then a language is missing
            out[lang] = english if size == 0 else " ".join(rng.choice(WORDS) for _ in range(size))
    return out


def description(rng, words):
    return texts(rng, " ".join(rng.choice(WORDS) for _ in range(words)) + ".", words)


def dumps(record):
    return json.dumps(record, ensure_ascii=False, separators=(",", ":"), sort_keys=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--types", type=int, default=20000)
    parser.add_argument("--blueprints", type=int, default=5000)
    parser.add_argument("--zip", help="also write a zip of the files (deflated)")
    args = parser.parse_args()
    rng = random.Random(20)
    names = dump_names() or ["%s %s" % (rng.choice(WORDS).title(), rng.choice(WORDS).title())
                             for _ in range(5000)]
    os.makedirs(args.outdir, exist_ok=True)

    categories = {4: "Material", 6: "Ship", 7: "Module", 8: "Charge", 9: "Blueprint",
                  16: "Skill", 17: "Commodity", 35: "Decryptors"}
    for c in range(100, 140):
        categories[c] = "Category %d" % c
    groups = {18: (4, "Mineral"), 429: (4, "Composite"), 333: (17, "Datacores"),
              334: (17, "Construction Components"), 332: (17, "Tool"),
              1304: (35, "Generic Decryptor"), 270: (16, "Science"), 268: (16, "Production"),
              25: (6, "Frigate"), 324: (6, "Assault Frigate"), 55: (7, "Projectile Weapon"),
              773: (7, "Rig Armor"), 105: (9, "Frigate Blueprint"), 447: (9, "Component Blueprint")}
    for g in range(2000, 3400):
        groups[g] = (rng.choice(list(categories)), "Group %d" % g)
    market = {}
    for m in range(1, 2001):
        parent = rng.randrange(1, m) if m > 40 else None
        market[m] = parent

    types = {}  # id -> record
    next_id = [100000]

    def new_type(group, published=True, market_group=None, meta=None, portion=1, volume=None):
        tid = next_id[0]
        next_id[0] += 1
        name = names[tid % len(names)] + ("" if tid % 3 else " %d" % tid)
        record = {"_key": tid, "groupID": group, "name": texts(rng, name, 0),
                  "description": description(rng, rng.randrange(20, 80)),
                  "iconID": rng.randrange(1, 30000), "graphicID": rng.randrange(1, 30000),
                  "mass": round(rng.uniform(0, 1e7), 1), "radius": rng.choice([1, 15.0, 250]),
                  "capacity": rng.choice([0, 0.0, 135.5]), "portionSize": portion,
                  "published": published, "basePrice": round(rng.uniform(1, 1e6), 2),
                  "volume": volume if volume is not None else rng.choice([0.01, 5, 5.0, 27289.0]),
                  "raceID": rng.choice([1, 2, 4, 8]), "sofFactionName": "minmatarbase"}
        if market_group:
            record["marketGroupID"] = market_group
        if meta:
            record["metaGroupID"] = meta
            record["techLevel"] = meta
        types[tid] = record
        return tid

    decryptors = {34201: ("Accelerant", 1.2, 2, 10, 1), 34202: ("Attainment", 1.8, -1, 4, 4),
                  34203: ("Augmentation", 0.6, -2, 2, 9), 34204: ("Parity", 1.5, 1, -2, 3),
                  34205: ("Process", 1.1, 3, 6, 0), 34206: ("Symmetry", 1.0, 1, 8, 2),
                  34207: ("Optimized Attainment", 1.9, 1, -2, 2),
                  34208: ("Optimized Augmentation", 0.9, 2, 0, 7)}
    for tid, (name, *_rest) in decryptors.items():
        types[tid] = {"_key": tid, "groupID": 1304, "name": texts(rng, name + " Decryptor", 0),
                      "description": description(rng, 40), "portionSize": 1, "published": True,
                      "volume": 1.0}

    minerals = [new_type(18, market_group=18, volume=0.01) for _ in range(8)]
    materials = [new_type(429, market_group=499, volume=0.01) for _ in range(200)]
    sciences = [new_type(270) for _ in range(24)]
    encryptions = []
    for race in ["Amarr", "Caldari", "Gallente", "Minmatar", "Sleeper", "Triglavian"]:
        tid = new_type(270)
        types[tid]["name"] = texts(rng, race + " Encryption Methods", 0)
        encryptions.append(tid)
    production = [new_type(268) for _ in range(30)]
    datacores = [new_type(333, market_group=966, volume=0.1) for _ in range(30)]

    blueprints = []

    def activity(time, materials_list=None, products=None, skills=None):
        a = {"time": time}
        if materials_list:
            a["materials"] = [{"quantity": q, "typeID": t} for t, q in materials_list]
        if products:
            a["products"] = products
        if skills:
            a["skills"] = [{"level": lvl, "typeID": t} for t, lvl in skills]
        return a

    def blueprint(product, mats, skills, invention=None, limit=None):
        bp = new_type(447, volume=0.01)
        acts = {"copying": activity(rng.randrange(600, 9000)),
                "research_material": activity(rng.randrange(600, 9000)),
                "research_time": activity(rng.randrange(600, 9000)),
                "manufacturing": activity(rng.randrange(300, 30000), mats,
                                          [{"quantity": rng.choice([1, 1, 100]),
                                            "typeID": product}], skills)}
        if invention:
            acts["invention"] = invention
        blueprints.append({"_key": bp, "activities": acts, "blueprintTypeID": bp,
                           "maxProductionLimit": limit or rng.choice([10, 30, 200, 1500])})
        return bp

    components = []
    for _ in range(300):
        c = new_type(334, market_group=802)
        components.append(c)
        blueprint(c, [(rng.choice(materials), rng.randrange(1, 40)) for _ in range(3)],
                  [(production[0], 1)])
    inventable = max(1, (args.blueprints - 300) * 3 // 10)
    for _ in range(inventable):
        group = rng.choice([25, 55, 773, 2000 + rng.randrange(1400)])
        place = rng.randrange(41, 2001)
        t1 = new_type(group, market_group=place, meta=1)
        t2 = new_type(group, market_group=place, meta=2)
        t2_mats = [(t1, 1)] + [(rng.choice(components), rng.randrange(1, 150))
                               for _ in range(rng.randrange(2, 6))] + [(minerals[7], 20)]
        t2_bp = blueprint(t2, t2_mats, [(production[1], 1), (rng.choice(sciences), 1)], limit=10)
        science = rng.sample(sciences, 2)
        cores = [d for d in rng.sample(datacores, 2)]
        invention = activity(rng.randrange(30000, 90000),
                             [(d, rng.randrange(1, 8)) for d in cores],
                             [{"probability": rng.choice([0.3, 0.34, 0.26]),
                               "quantity": rng.choice([1, 10, 1.0]), "typeID": t2_bp}],
                             [(science[0], 1), (science[1], 1), (rng.choice(encryptions), 1)])
        blueprint(t1, [(m, rng.randrange(10, 40000)) for m in rng.sample(minerals, 4)],
                  [(production[0], 1)], invention)
    while len(blueprints) < args.blueprints:
        t = new_type(2000 + rng.randrange(1400), market_group=rng.randrange(41, 2001), meta=1)
        blueprint(t, [(m, rng.randrange(10, 40000)) for m in rng.sample(minerals, 3)],
                  [(production[0], 1)])
    while len(types) < args.types:
        new_type(2000 + rng.randrange(1400), published=rng.random() < 0.7,
                 market_group=rng.randrange(41, 2001) if rng.random() < 0.5 else None)

    def write(name, records):
        with open(os.path.join(args.outdir, name), "w", encoding="utf-8") as f:
            for r in records:
                f.write(dumps(r) + "\n")

    write("_sde.jsonl", [{"_key": "sde", "buildNumber": 3607705,
                          "releaseDate": "2026-10-12T11:05:00Z"}])
    write("categories.jsonl", ({"_key": c, "name": texts(rng, n, 0), "published": True,
                                "iconID": 22} for c, n in sorted(categories.items())))
    write("groups.jsonl", ({"_key": g, "categoryID": c, "name": texts(rng, n, 0),
                            "published": True, "anchorable": False, "useBasePrice": True}
                           for g, (c, n) in sorted(groups.items())))
    write("marketGroups.jsonl",
          (dict({"_key": m, "name": texts(rng, "Market group %d" % m, 0),
                 "description": description(rng, 12), "hasTypes": True, "iconID": 1443},
                **({"parentGroupID": p} if p else {})) for m, p in sorted(market.items())))
    write("types.jsonl", (types[t] for t in sorted(types)))
    write("blueprints.jsonl", sorted(blueprints, key=lambda b: b["_key"]))

    def dogma(tid):
        if tid in decryptors:
            _, chance, me, te, runs = decryptors[tid]
            values = [(1112, chance), (1113, float(me)), (1114, float(te)), (1124, float(runs))]
        else:
            values = [(rng.randrange(1, 3000), round(rng.uniform(-10, 1e5), 3))
                      for _ in range(rng.randrange(5, 40))]
        return {"_key": tid, "dogmaAttributes": [{"attributeID": a, "value": v} for a, v in values],
                "dogmaEffects": [{"effectID": rng.randrange(1, 8000), "isDefault": False}
                                 for _ in range(rng.randrange(0, 6))]}

    write("typeDogma.jsonl", (dogma(t) for t in sorted(types)))
    # Tables the import does not read, as the real export has them beside the others.
    write("dogmaAttributes.jsonl", ({"_key": a, "name": "attribute%d" % a,
                                     "description": "x" * 40, "published": True}
                                    for a in range(1, 3000)))
    if args.zip:
        with zipfile.ZipFile(args.zip, "w", zipfile.ZIP_DEFLATED) as z:
            for name in sorted(os.listdir(args.outdir)):
                z.write(os.path.join(args.outdir, name), name)
    print("%d types, %d blueprints in %s" % (len(types), len(blueprints), args.outdir))


if __name__ == "__main__":
    main()
