#!/usr/bin/env python3
"""Writes the sample catalogue of Vexilon in the game-database dump format.

The tables below are a small, hand-written picture of the game as it was in late 2011:
Tech 1 items of the four races with their Tech 2 products, the minerals, advanced
materials, components, R.A.M., salvage, datacores, data interfaces and decryptors they
need, a few regions and the production line types. Type IDs follow the game where we
remember them and are otherwise made up (but unique within the sample); quantities and
prices are plausible, not exact.

Usage:
  generate.py DUMP_DIR          writes the dump files into DUMP_DIR (the build does this,
                                into build/sample-dump)
  generate.py --seed FILE       writes the seed text (the organisation tree, placements
                                and prices that `vexilon-cli seed` turns into the program
                                folder's tree, filter and user files); the project keeps
                                it as data/sample-user.txt

The dump files are made at build time and not kept in the project: these tables are
their source.
"""

import math
import os
import sys

OUT_DIR = '.'

# Race IDs of the game's item table.
AMARR, CALDARI, GALLENTE, MINMATAR = 4, 1, 8, 2
RACE_NAMES = {AMARR: 'Amarr', CALDARI: 'Caldari', GALLENTE: 'Gallente', MINMATAR: 'Minmatar'}
INTERFACE_WORD = {AMARR: 'Occult', CALDARI: 'Esoteric', GALLENTE: 'Incognito', MINMATAR: 'Cryptic'}


def vary(key, low, high):
    """A fixed pseudo-random number in [low, high) for a key, so reruns give equal files."""
    h = (key * 2654435761) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 1274126177) & 0xFFFFFFFF
    return low + (h % 10000) / 10000.0 * (high - low)


def nice(value):
    """A price as a trader would quote it: three significant digits, two decimals at most."""
    if value <= 0:
        return 0.0
    digits = 3 - int(math.floor(math.log10(value))) - 1
    rounded = round(value, digits)
    return round(rounded, 2)


# ---------------------------------------------------------------------------------------
# Market groups: (ID, parent or None, name, has types). The material groups use the IDs
# that the import maps to item types (minerals 18, trade goods 20, R.A.M. 398, advanced
# materials 499, components 802-805, salvage 942, datacores 966, data interfaces 980).
MARKET_GROUPS = [
    (2, None, 'Blueprints', False),
    (204, 2, 'Ship Blueprints', True),
    (209, 2, 'Ship Equipment Blueprints', True),
    (211, 2, 'Ammunition Blueprints', True),
    (357, 2, 'Drone Blueprints', True),
    (943, 2, 'Rig Blueprints', True),
    (4, None, 'Ships', False),
    (61, 4, 'Frigates', False),
    (64, 61, 'Standard Frigates', True),
    (432, 61, 'Assault Frigates', True),
    (399, 61, 'Interceptors', True),
    (464, 4, 'Destroyers', False),
    (465, 464, 'Standard Destroyers', True),
    (823, 464, 'Interdictors', True),
    (62, 4, 'Cruisers', False),
    (73, 62, 'Standard Cruisers', True),
    (449, 62, 'Heavy Assault Cruisers', True),
    (9, None, 'Ship Equipment', False),
    (10, 9, 'Turrets & Bays', False),
    (570, 10, 'Energy Turrets', True),
    (571, 10, 'Projectile Turrets', True),
    (572, 10, 'Hybrid Turrets', True),
    (640, 10, 'Missile Launchers', True),
    (52, 9, 'Weapon Upgrades', True),
    (133, 9, 'Hull & Armor', True),
    (551, 9, 'Shield', True),
    (131, 9, 'Propulsion', True),
    (132, 9, 'Electronic Warfare', True),
    (11, None, 'Ammunition & Charges', False),
    (100, 11, 'Frequency Crystals', True),
    (99, 11, 'Hybrid Charges', True),
    (98, 11, 'Projectile Ammo', True),
    (114, 11, 'Missiles', True),
    (157, None, 'Drones', False),
    (837, 157, 'Light Scout Drones', True),
    (838, 157, 'Medium Scout Drones', True),
    (955, None, 'Ship Modifications', False),
    (1111, 955, 'Rigs', False),
    (956, 1111, 'Armor Rigs', True),
    (957, 1111, 'Shield Rigs', True),
    (958, 1111, 'Weapon Rigs', True),
    (959, 1111, 'Astronautic Rigs', True),
    (475, None, 'Manufacture & Research', False),
    (1031, 475, 'Materials', False),
    (18, 1031, 'Minerals', True),
    (499, 1031, 'Advanced Moon Materials', True),
    (942, 1031, 'Salvaged Materials', True),
    (1035, 475, 'Components', False),
    (800, 1035, 'Advanced Components', False),
    (802, 800, 'Amarr Components', True),
    (803, 800, 'Caldari Components', True),
    (804, 800, 'Gallente Components', True),
    (805, 800, 'Minmatar Components', True),
    (398, 1035, 'R.A.M.', True),
    (1209, 475, 'Research & Invention', False),
    (966, 1209, 'Datacores', True),
    (980, 1209, 'Data Interfaces', True),
    (731, 1209, 'Decryptors', True),
    (19, None, 'Trade Goods', False),
    (20, 19, 'Construction Components', True),
]
GROUP_PATHS = {}  # filled below: market group -> "Parent > Child" text for descriptions

# ---------------------------------------------------------------------------------------
# Materials. Each: (type ID, name, market group, inventory group, volume, price).
MATERIALS = [
    (34, 'Tritanium', 18, 18, 0.01, 4.62),
    (35, 'Pyerite', 18, 18, 0.01, 10.4),
    (36, 'Mexallon', 18, 18, 0.01, 38.9),
    (37, 'Isogen', 18, 18, 0.01, 86.5),
    (38, 'Nocxium', 18, 18, 0.01, 512),
    (39, 'Zydrine', 18, 18, 0.01, 978),
    (40, 'Megacyte', 18, 18, 0.01, 2440),
    (11399, 'Morphite', 18, 18, 0.01, 9850),
    (16670, 'Crystalline Carbonide', 499, 429, 0.01, 96.5),
    (16671, 'Titanium Carbide', 499, 429, 0.01, 91),
    (16672, 'Tungsten Carbide', 499, 429, 0.01, 87.5),
    (16673, 'Fernite Carbide', 499, 429, 0.01, 79),
    (16678, 'Sylramic Fibers', 499, 429, 0.05, 418),
    (16679, 'Fullerides', 499, 429, 0.15, 1150),
    (16680, 'Phenolic Composites', 499, 429, 0.2, 655),
    (16681, 'Nanotransistors', 499, 429, 0.25, 4210),
    (16682, 'Hypersynaptic Fibers', 499, 429, 0.6, 7780),
    (16683, 'Ferrogel', 499, 429, 1.0, 9450),
    (17317, 'Fermionic Condensates', 499, 429, 1.3, 12600),
    (11475, 'R.A.M.- Armor/Hull Tech', 398, 332, 4, 948),
    (11476, 'R.A.M.- Cybernetics', 398, 332, 4, 1120),
    (11478, 'R.A.M.- Electronics', 398, 332, 4, 1310),
    (11481, 'R.A.M.- Energy Tech', 398, 332, 4, 1040),
    (11482, 'R.A.M.- Robotics', 398, 332, 4, 1520),
    (11483, 'R.A.M.- Shield Tech', 398, 332, 4, 996),
    (11484, 'R.A.M.- Starship Tech', 398, 332, 4, 1210),
    (11486, 'R.A.M.- Weapon Tech', 398, 332, 4, 1150),
    (3828, 'Construction Blocks', 20, 1034, 1.5, 845),
    # Salvage: the Tech 1 rigs are built from the common parts, the Tech 2 rigs also
    # need the intact ones.
    (25588, 'Alloyed Tritanium Bar', 942, 754, 0.01, 9450),
    (25589, 'Armor Plates', 942, 754, 0.01, 3820),
    (25590, 'Contaminated Nanite Compound', 942, 754, 0.01, 12100),
    (25591, 'Contaminated Lorentz Fluid', 942, 754, 0.01, 5230),
    (25592, 'Burned Logic Circuit', 942, 754, 0.01, 7950),
    (25593, 'Fried Interface Circuit', 942, 754, 0.01, 7420),
    (25594, 'Tripped Power Circuit', 942, 754, 0.01, 6010),
    (25595, 'Charred Micro Circuit', 942, 754, 0.01, 4180),
    (25596, 'Malfunctioning Shield Emitter', 942, 754, 0.01, 3470),
    (25597, 'Smashed Trigger Unit', 942, 754, 0.01, 4840),
    (25598, 'Damaged Artificial Neural Network', 942, 754, 0.01, 11200),
    (25599, 'Thruster Console', 942, 754, 0.01, 3910),
    (25600, 'Intact Armor Plates', 942, 754, 0.01, 94500),
    (25601, 'Power Circuit', 942, 754, 0.01, 178000),
    (25602, 'Logic Circuit', 942, 754, 0.01, 151000),
    (25603, 'Nanite Compound', 942, 754, 0.01, 139000),
    (25604, 'Interface Circuit', 942, 754, 0.01, 121000),
    (25605, 'Lorentz Fluid', 942, 754, 0.01, 88500),
    (25606, 'Trigger Unit', 942, 754, 0.01, 84200),
    (25607, 'Micro Circuit', 942, 754, 0.01, 69800),
    (25608, 'Impetus Console', 942, 754, 0.01, 109000),
    (25609, 'Intact Shield Emitter', 942, 754, 0.01, 99500),
]

# Advanced components of each race: armor plate, reactor, thruster, sensor cluster,
# microprocessor, shield emitter, capacitor unit (in that order in each list).
COMPONENT_NAMES = {
    AMARR: ['Tungsten Carbide Armor Plate', 'Fusion Reactor Unit', 'Fusion Thruster',
            'Radar Sensor Cluster', 'Nanoelectrical Microprocessor', 'Linear Shield Emitter',
            'Tesseract Capacitor Unit'],
    CALDARI: ['Titanium Diborite Armor Plate', 'Graviton Reactor Unit', 'Magpulse Thruster',
              'Gravimetric Sensor Cluster', 'Quantum Microprocessor', 'Sustained Shield Emitter',
              'Scalar Capacitor Unit'],
    GALLENTE: ['Crystalline Carbonide Armor Plate', 'Antimatter Reactor Unit', 'Ion Thruster',
               'Magnetometric Sensor Cluster', 'Photon Microprocessor', 'Pulse Shield Emitter',
               'Oscillator Capacitor Unit'],
    MINMATAR: ['Fernite Carbide Composite Armor Plate', 'Nuclear Reactor Unit', 'Plasma Thruster',
               'Ladar Sensor Cluster', 'Nanomechanical Microprocessor', 'Deflection Shield Emitter',
               'Electrolytic Capacitor Unit'],
}
COMPONENT_BASE = {AMARR: 11540, CALDARI: 11550, GALLENTE: 11560, MINMATAR: 11570}
COMPONENT_GROUP = {AMARR: 802, CALDARI: 803, GALLENTE: 804, MINMATAR: 805}
COMPONENT_PRICE = [14200, 51800, 20900, 25700, 33600, 17800, 15900]
for race, names in COMPONENT_NAMES.items():
    for i, name in enumerate(names):
        tid = COMPONENT_BASE[race] + i
        MATERIALS.append((tid, name, COMPONENT_GROUP[race], 334, 1.0,
                          nice(COMPONENT_PRICE[i] * vary(tid, 0.9, 1.15))))


def component(race, index):
    return COMPONENT_BASE[race] + index


# Datacores, one per science skill.
SCIENCES = ['Amarrian Starship Engineering', 'Caldari Starship Engineering',
            'Electromagnetic Physics', 'Electronic Engineering', 'Gallentean Starship Engineering',
            'Graviton Physics', 'High Energy Physics', 'Hydromagnetic Physics', 'Laser Physics',
            'Mechanical Engineering', 'Minmatar Starship Engineering', 'Molecular Engineering',
            'Nanite Engineering', 'Nuclear Physics', 'Plasma Physics', 'Quantum Physics',
            'Rocket Science']
DATACORE_PRICE = {
    'Amarrian Starship Engineering': 118000, 'Caldari Starship Engineering': 121000,
    'Electromagnetic Physics': 98500, 'Electronic Engineering': 74200,
    'Gallentean Starship Engineering': 124000, 'Graviton Physics': 162000,
    'High Energy Physics': 89700, 'Hydromagnetic Physics': 109000, 'Laser Physics': 91200,
    'Mechanical Engineering': 58900, 'Minmatar Starship Engineering': 116000,
    'Molecular Engineering': 79800, 'Nanite Engineering': 68400, 'Nuclear Physics': 104000,
    'Plasma Physics': 95300, 'Quantum Physics': 151000, 'Rocket Science': 84600,
}
DATACORE = {}
for i, science in enumerate(SCIENCES):
    DATACORE[science] = 20410 + i
    MATERIALS.append((20410 + i, 'Datacore - ' + science, 966, 333, 0.1, DATACORE_PRICE[science]))

# Data interfaces: plain, ship and tuner interfaces of each race. They are needed for
# every invention job but not used up.
INTERFACE = {}
for r, race in enumerate([AMARR, CALDARI, GALLENTE, MINMATAR]):
    for k, (kind, label, price) in enumerate([('normal', '', 640000), ('ship', ' Ship', 2450000),
                                              ('rig', ' Tuner', 895000)]):
        tid = 25851 + r * 3 + k
        INTERFACE[(race, kind)] = tid
        MATERIALS.append((tid, INTERFACE_WORD[race] + label + ' Data Interface', 980, 716, 1.0,
                          nice(price * vary(tid, 0.92, 1.1))))

# Decryptor families (the effects of the late-2011 decryptors) and the decryptors of
# each race in family order.
DECRYPTOR_FAMILIES = [
    # ID, name, chance factor, ME, PE, runs, typical price
    (1, 'Process', '1.1', 3, 3, 0, 352000),
    (2, 'Accelerant', '1.2', 2, 5, 1, 611000),
    (3, 'Symmetry', '1.0', 1, 4, 2, 248000),
    (4, 'Augmentation', '0.6', -2, 1, 9, 156000),
    (5, 'Attainment', '1.8', -1, 2, 4, 897000),
]
DECRYPTOR_NAMES = {
    AMARR: ['Formation Layout', 'Classic Doctrine', 'Sacred Manifesto', 'Circular Logic',
            'War Strategon'],
    CALDARI: ['Tuning Instructions', 'Prototype Diagram', 'User Manual',
              'Interface Alignment Chart', 'Installation Guide'],
    GALLENTE: ['Collision Measurements', 'Test Reports', 'Engagement Plan', 'Symbiotic Figures',
               'Stolen Formulas'],
    MINMATAR: ['Calibration Data', 'Advanced Theories', 'Operation Handbook',
               'Circuitry Schematics', 'Assembly Instructions'],
}
DECRYPTORS = []  # (type ID, name, family ID, race, price)
for r, race in enumerate([AMARR, CALDARI, GALLENTE, MINMATAR]):
    for f, family in enumerate(DECRYPTOR_FAMILIES):
        tid = 23300 + r * 5 + f
        DECRYPTORS.append((tid, DECRYPTOR_NAMES[race][f], family[0], race,
                           nice(family[6] * vary(tid, 0.85, 1.2))))

MINERALS = [34, 35, 36, 37, 38, 39, 40]


def minerals(scale, key, shape=(1.0, 0.26, 0.085, 0.018, 0.0016, 0.0005, 0.00012)):
    """A mineral bill scaled from a typical Tech 1 mix, a little different per item."""
    out = []
    for mineral, share in zip(MINERALS, shape):
        amount = int(round(scale * share * vary(key * 7 + mineral, 0.8, 1.2)))
        if amount > 0:
            out.append((mineral, amount, 1.0))
    return out


# ---------------------------------------------------------------------------------------
# Tech 1 items with their Tech 2 products. Each entry:
#   kind: ship / module / drone / ammo / rig
#   place: path in the organisation tree of the sample
#   t1: (type ID, name, market group, inventory group, volume, race or None, portion)
#   t2: [(type ID, name, market group, inventory group)]
#   invention: (race of the interface, datacore 1, amount, datacore 2, amount)
#   build: the T1 bill (list of (type ID, amount, damage)); t2build: the bill of each T2
#   item besides the T1 item itself.
ITEMS = []


def add(kind, place, t1, t2, invention, build, t2build, sizes):
    ITEMS.append(dict(kind=kind, place=place, t1=t1, t2=t2, invention=invention, build=build,
                      t2build=t2build, sizes=sizes))


def ship_bill(race, scale, key):
    parts = [120, 6, 12, 15, 60, 15, 30]
    bill = [(component(race, i), max(1, int(round(n * scale * vary(key + i, 0.85, 1.15)))), 1.0)
            for i, n in enumerate(parts)]
    bill.append((3828, int(round(30 * scale)), 1.0))
    bill.append((11484, max(1, int(round(2 * scale))), 0.5))
    return bill


SHIP_CLASSES = {
    # class: T1 market group, T1 inventory group, volume, mineral scale, T1 limit,
    #        build/copy/invention times, datacore amount, T2 scale, base chance
    'frigate': (64, 25, 27289, 33000, 20, 6000, 48000, 7200, 8, 2.6, '0.3'),
    'destroyer': (465, 420, 43000, 88000, 15, 9000, 60000, 9600, 8, 4.2, '0.3'),
    'cruiser': (73, 26, 120000, 520000, 10, 15000, 90000, 14400, 16, 11.0, '0.25'),
}
T2_SHIP_GROUP = {'Assault Frigates': (432, 324), 'Interceptors': (399, 831),
                 'Interdictors': (823, 541), 'Heavy Assault Cruisers': (449, 358)}
STARSHIP = {AMARR: 'Amarrian Starship Engineering', CALDARI: 'Caldari Starship Engineering',
            GALLENTE: 'Gallentean Starship Engineering', MINMATAR: 'Minmatar Starship Engineering'}

SHIPS = [
    # race, class, T1 (ID, name), [(T2 ID, name, T2 class)]
    (MINMATAR, 'frigate', (587, 'Rifter'), [(11371, 'Wolf', 'Assault Frigates'),
                                            (11377, 'Jaguar', 'Assault Frigates')]),
    (MINMATAR, 'frigate', (585, 'Slasher'), [(11196, 'Claw', 'Interceptors'),
                                             (11198, 'Stiletto', 'Interceptors')]),
    (MINMATAR, 'destroyer', (16242, 'Thrasher'), [(22456, 'Sabre', 'Interdictors')]),
    (MINMATAR, 'cruiser', (622, 'Stabber'), [(11999, 'Vagabond', 'Heavy Assault Cruisers')]),
    (CALDARI, 'frigate', (603, 'Merlin'), [(11381, 'Harpy', 'Assault Frigates'),
                                           (11379, 'Hawk', 'Assault Frigates')]),
    (CALDARI, 'frigate', (583, 'Condor'), [(11176, 'Crow', 'Interceptors'),
                                           (11178, 'Raptor', 'Interceptors')]),
    (CALDARI, 'destroyer', (16238, 'Cormorant'), [(22464, 'Flycatcher', 'Interdictors')]),
    (CALDARI, 'cruiser', (621, 'Caracal'), [(11993, 'Cerberus', 'Heavy Assault Cruisers')]),
    (AMARR, 'frigate', (597, 'Punisher'), [(11393, 'Retribution', 'Assault Frigates'),
                                           (11365, 'Vengeance', 'Assault Frigates')]),
    (AMARR, 'frigate', (589, 'Executioner'), [(11184, 'Crusader', 'Interceptors'),
                                              (11186, 'Malediction', 'Interceptors')]),
    (AMARR, 'destroyer', (16236, 'Coercer'), [(22452, 'Heretic', 'Interdictors')]),
    (AMARR, 'cruiser', (2006, 'Omen'), [(12003, 'Zealot', 'Heavy Assault Cruisers')]),
    (GALLENTE, 'frigate', (594, 'Incursus'), [(12044, 'Enyo', 'Assault Frigates'),
                                              (12042, 'Ishkur', 'Assault Frigates')]),
    (GALLENTE, 'frigate', (608, 'Atron'), [(11202, 'Ares', 'Interceptors'),
                                           (11200, 'Taranis', 'Interceptors')]),
    (GALLENTE, 'destroyer', (16240, 'Catalyst'), [(22460, 'Eris', 'Interdictors')]),
    (GALLENTE, 'cruiser', (627, 'Thorax'), [(12023, 'Deimos', 'Heavy Assault Cruisers')]),
]
SHIP_PLACE = {'frigate': 'Ships > Frigates > %s', 'destroyer': 'Ships > Destroyers',
              'cruiser': 'Ships > Cruisers'}
for race, cls, (tid, name), t2s in SHIPS:
    mg, ig, vol, scale, limit, btime, ctime, itime, dc, t2scale, chance = SHIP_CLASSES[cls]
    t2 = [(i, n, T2_SHIP_GROUP[c][0], T2_SHIP_GROUP[c][1]) for i, n, c in t2s]
    bills = []
    for i, n, c in t2s:
        extra = 1.25 if c == 'Interdictors' else 1.0
        bill = ship_bill(race, t2scale * extra, i)
        if c == 'Heavy Assault Cruisers':
            bill.append((11399, 40, 1.0))
        bills.append(bill)
    add('ship', SHIP_PLACE[cls] % RACE_NAMES[race] if '%s' in SHIP_PLACE[cls] else SHIP_PLACE[cls],
        (tid, name, mg, ig, vol, race, 1), t2,
        (race, STARSHIP[race], dc, 'Mechanical Engineering', dc),
        minerals(scale, tid), bills,
        dict(limit=limit, build=btime, copy=ctime, invention=itime, t2limit=10,
             t2build=btime * 4, chance=chance))

# Modules: race of invention, T1 (ID, name, market group, inventory group, volume), T2
# (ID, name, inventory group), datacores, mineral scale, T2 materials, tree place.
MODULES = [
    (AMARR, (453, 'Small Focused Pulse Laser I', 570, 53, 5), (3041, 'Small Focused Pulse Laser II'),
     ('High Energy Physics', 'Laser Physics'), 9000,
     [(16672, 28), (16681, 2), (16679, 4), (11481, 1)], 'Modules > Weapons > Turrets'),
    (AMARR, (2363, 'Heat Sink I', 52, 205, 5), (2364, 'Heat Sink II'),
     ('Laser Physics', 'Mechanical Engineering'), 4200,
     [(16672, 22), (16680, 6), (16681, 1), (11481, 1)], 'Modules > Weapon Upgrades'),
    (AMARR, (11267, 'Energized Adaptive Nano Membrane I', 133, 326, 5),
     (11269, 'Energized Adaptive Nano Membrane II'),
     ('Mechanical Engineering', 'Nanite Engineering'), 5200,
     [(16672, 30), (16683, 1), (16680, 8), (11475, 1)], 'Modules > Hull & Armor'),
    (AMARR, (3528, 'Medium Armor Repairer I', 133, 62, 10), (3530, 'Medium Armor Repairer II'),
     ('Mechanical Engineering', 'Nanite Engineering'), 14000,
     [(16672, 45), (16682, 1), (16680, 10), (11475, 1)], 'Modules > Hull & Armor'),
    (CALDARI, (12274, 'Ballistic Control System I', 52, 367, 5), (22291, 'Ballistic Control System II'),
     ('Rocket Science', 'Mechanical Engineering'), 4600,
     [(16671, 24), (16680, 6), (16681, 1), (11486, 1)], 'Modules > Weapon Upgrades'),
    (CALDARI, (3829, 'Medium Shield Extender I', 551, 38, 10), (3831, 'Medium Shield Extender II'),
     ('Graviton Physics', 'Electromagnetic Physics'), 11000,
     [(16671, 40), (16678, 12), (16679, 3), (11483, 1)], 'Modules > Shields'),
    (CALDARI, (10629, 'Rocket Launcher I', 640, 507, 5), (10631, 'Rocket Launcher II'),
     ('Rocket Science', 'Mechanical Engineering'), 7600,
     [(16671, 26), (16681, 2), (16679, 4), (11486, 1)], 'Modules > Weapons > Launchers'),
    (CALDARI, (2279, 'Adaptive Invulnerability Field I', 551, 77, 5),
     (2281, 'Adaptive Invulnerability Field II'),
     ('Graviton Physics', 'Quantum Physics'), 8200,
     [(16671, 34), (17317, 1), (16678, 10), (11483, 1)], 'Modules > Shields'),
    (GALLENTE, (9944, 'Magnetic Field Stabilizer I', 52, 302, 5), (10190, 'Magnetic Field Stabilizer II'),
     ('Electromagnetic Physics', 'Mechanical Engineering'), 4400,
     [(16670, 23), (16680, 6), (16681, 1), (11486, 1)], 'Modules > Weapon Upgrades'),
    (GALLENTE, (561, 'Light Neutron Blaster I', 572, 74, 5), (3082, 'Light Neutron Blaster II'),
     ('Electromagnetic Physics', 'Plasma Physics'), 9400,
     [(16670, 29), (16681, 2), (16679, 4), (11486, 1)], 'Modules > Weapons > Turrets'),
    (GALLENTE, (2046, 'Damage Control I', 133, 60, 5), (2048, 'Damage Control II'),
     ('Mechanical Engineering', 'Electronic Engineering'), 6100,
     [(16670, 30), (16683, 1), (16680, 8), (11475, 1)], 'Modules > Hull & Armor'),
    (GALLENTE, (3242, 'Warp Disruptor I', 132, 52, 5), (3244, 'Warp Disruptor II'),
     ('Electronic Engineering', 'Graviton Physics'), 7000,
     [(16670, 26), (16682, 1), (16678, 10), (11478, 1)], 'Modules > Electronic Warfare'),
    (MINMATAR, (518, 'Gyrostabilizer I', 52, 59, 5), (519, 'Gyrostabilizer II'),
     ('Nuclear Physics', 'Mechanical Engineering'), 4300,
     [(16673, 25), (16680, 6), (16681, 1), (11486, 1)], 'Modules > Weapon Upgrades'),
    (MINMATAR, (484, '200mm AutoCannon I', 571, 55, 5), (2873, '200mm AutoCannon II'),
     ('Nuclear Physics', 'Mechanical Engineering'), 9800,
     [(16673, 31), (16681, 2), (16679, 4), (11486, 1)], 'Modules > Weapons > Turrets'),
    (MINMATAR, (526, 'Stasis Webifier I', 132, 65, 5), (527, 'Stasis Webifier II'),
     ('Electronic Engineering', 'Plasma Physics'), 6800,
     [(16673, 27), (16682, 1), (16678, 10), (11478, 1)], 'Modules > Electronic Warfare'),
    (MINMATAR, (439, '1MN Afterburner I', 131, 46, 5), (438, '1MN Afterburner II'),
     ('Rocket Science', 'Nuclear Physics'), 5000,
     [(16673, 22), (16683, 1), (16680, 7), (11475, 1)], 'Modules > Propulsion'),
]
for race, (tid, name, mg, ig, vol), (t2id, t2name), (dc1, dc2), scale, t2mats, place in MODULES:
    bill = [(m, q, 1.0) if m < 11470 or m > 11490 else (m, q, 0.4) for m, q in t2mats]
    bill += [(m, int(q * 0.15) or 1, 1.0) for m, q, _ in minerals(scale, t2id)[:3]]
    add('module', place, (tid, name, mg, ig, vol, None, 1), [(t2id, t2name, mg, ig)],
        (race, dc1, int(vary(tid, 2, 5)), dc2, int(vary(tid + 1, 2, 5))),
        minerals(scale, tid), [bill],
        dict(limit=300, build=int(vary(tid, 1200, 3000)) // 60 * 60, copy=48000, invention=3600,
             t2limit=100, t2build=6000, chance='0.4'))

DRONES = [
    (AMARR, (2203, 'Acolyte I', 837, 5), (2205, 'Acolyte II'), 'Drones > Light'),
    (AMARR, (2173, 'Infiltrator I', 838, 10), (2175, 'Infiltrator II'), 'Drones > Medium'),
    (CALDARI, (2464, 'Hornet I', 837, 5), (2466, 'Hornet II'), 'Drones > Light'),
    (CALDARI, (15510, 'Vespa I', 838, 10), (21638, 'Vespa II'), 'Drones > Medium'),
    (GALLENTE, (2454, 'Hobgoblin I', 837, 5), (2456, 'Hobgoblin II'), 'Drones > Light'),
    (GALLENTE, (2183, 'Hammerhead I', 838, 10), (2185, 'Hammerhead II'), 'Drones > Medium'),
    (MINMATAR, (2486, 'Warrior I', 837, 5), (2488, 'Warrior II'), 'Drones > Light'),
    (MINMATAR, (15508, 'Valkyrie I', 838, 10), (21640, 'Valkyrie II'), 'Drones > Medium'),
]
for race, (tid, name, mg, vol), (t2id, t2name), place in DRONES:
    medium = vol > 5
    scale = 16000 if medium else 7000
    bill = [(16678, 30 if medium else 14, 1.0), (16679, 6 if medium else 3, 1.0),
            (16681, 2 if medium else 1, 1.0), (11482, 1, 0.4)]
    add('drone', place, (tid, name, mg, 100, vol, race, 1), [(t2id, t2name, mg, 100)],
        (race, STARSHIP[race], int(vary(tid, 2, 5)),
         'Mechanical Engineering' if medium else 'Electronic Engineering', int(vary(tid + 3, 2, 5))),
        minerals(scale, tid), [bill],
        dict(limit=300, build=3000 if medium else 1800, copy=48000, invention=3600, t2limit=100,
             t2build=9000 if medium else 6000, chance='0.4'))

# Ammunition: a run gives 100 Tech 1 or 5000 Tech 2 rounds.
CARBIDE = {AMARR: 16672, CALDARI: 16671, GALLENTE: 16670, MINMATAR: 16673}
AMMO = [
    (AMARR, (246, 'Multifrequency S', 100, 86, 1), [(12565, 'Conflagration S'), (12563, 'Scorch S')],
     ('Laser Physics', 'High Energy Physics'), 'Ammunition > Frequency Crystals'),
    (AMARR, (254, 'Multifrequency M', 100, 86, 1), [(12814, 'Conflagration M'), (12818, 'Scorch M')],
     ('Laser Physics', 'High Energy Physics'), 'Ammunition > Frequency Crystals'),
    (CALDARI, (209, 'Scourge Heavy Missile', 114, 385, 0.03),
     [(24519, 'Scourge Fury Heavy Missile'), (24517, 'Scourge Precision Heavy Missile')],
     ('Rocket Science', 'Hydromagnetic Physics'), 'Ammunition > Missiles'),
    (CALDARI, (2516, 'Mjolnir Rocket', 114, 387, 0.005),
     [(2811, 'Mjolnir Rage Rocket'), (2813, 'Mjolnir Javelin Rocket')],
     ('Rocket Science', 'Molecular Engineering'), 'Ammunition > Missiles'),
    (GALLENTE, (222, 'Antimatter Charge S', 99, 85, 0.0025), [(12612, 'Void S'), (12614, 'Null S')],
     ('Electromagnetic Physics', 'Plasma Physics'), 'Ammunition > Hybrid Charges'),
    (GALLENTE, (230, 'Antimatter Charge M', 99, 85, 0.0125), [(12789, 'Void M'), (12791, 'Null M')],
     ('Electromagnetic Physics', 'Plasma Physics'), 'Ammunition > Hybrid Charges'),
    (MINMATAR, (185, 'EMP S', 98, 83, 0.0025), [(12625, 'Barrage S'), (12627, 'Hail S')],
     ('Nuclear Physics', 'Molecular Engineering'), 'Ammunition > Projectile Ammo'),
    (MINMATAR, (193, 'EMP M', 98, 83, 0.0125), [(12775, 'Barrage M'), (12777, 'Hail M')],
     ('Nuclear Physics', 'Molecular Engineering'), 'Ammunition > Projectile Ammo'),
]
for race, (tid, name, mg, ig, vol), t2s, (dc1, dc2), place in AMMO:
    medium = name.endswith(' M') or 'Heavy' in name
    bills = []
    for t2id, t2name in t2s:
        f = 2 if medium else 1
        bills.append([(11399, 2 * f, 1.0), (16679, 12 * f, 1.0),
                      (CARBIDE[race], 90 * f, 1.0),
                      (11486, 1, 0.6)])
    add('ammo', place, (tid, name, mg, ig, vol, None, 100),
        [(i, n, mg, ig + 288) for i, n in t2s],
        (race, dc1, int(vary(tid, 2, 4)), dc2, int(vary(tid + 5, 2, 4))),
        minerals(240 if medium else 120, tid), bills,
        dict(limit=1500, build=300 if medium else 180, copy=36000, invention=3600, t2limit=100,
             t2build=1200, chance='0.4', t2portion=5000))

RIGS = [
    (AMARR, (25894, 'Large Trimark Armor Pump I', 956, 773, 20), (26302, 'Large Trimark Armor Pump II'),
     ('Mechanical Engineering', 'Nanite Engineering'), [(25589, 18), (25588, 6)],
     [(25600, 4), (25589, 10)], 'Rigs > Armor'),
    (AMARR, (31650, 'Medium Energy Burst Aerator I', 958, 775, 10),
     (31654, 'Medium Energy Burst Aerator II'), ('Laser Physics', 'High Energy Physics'),
     [(25594, 8), (25595, 6)], [(25601, 3), (25607, 4)], 'Rigs > Weapons'),
    (CALDARI, (31790, 'Medium Core Defense Field Extender I', 957, 774, 10),
     (31794, 'Medium Core Defense Field Extender II'), ('Graviton Physics', 'Quantum Physics'),
     [(25596, 12), (25594, 4)], [(25609, 3), (25601, 2)], 'Rigs > Shield'),
    (CALDARI, (31181, 'Small Warhead Calefaction Catalyst I', 958, 779, 5),
     (31185, 'Small Warhead Calefaction Catalyst II'), ('Rocket Science', 'Hydromagnetic Physics'),
     [(25597, 5), (25591, 3)], [(25606, 2), (25605, 1)], 'Rigs > Weapons'),
    (GALLENTE, (31055, 'Medium Auxiliary Nano Pump I', 956, 773, 10),
     (31059, 'Medium Auxiliary Nano Pump II'), ('Mechanical Engineering', 'Nanite Engineering'),
     [(25590, 6), (25589, 6)], [(25603, 3), (25600, 2)], 'Rigs > Armor'),
    (GALLENTE, (31466, 'Small Hybrid Collision Accelerator I', 958, 776, 5),
     (31470, 'Small Hybrid Collision Accelerator II'), ('Electromagnetic Physics', 'Plasma Physics'),
     [(25594, 4), (25591, 3)], [(25605, 2), (25601, 1)], 'Rigs > Weapons'),
    (MINMATAR, (31594, 'Medium Projectile Burst Aerator I', 958, 777, 10),
     (31598, 'Medium Projectile Burst Aerator II'), ('Nuclear Physics', 'Mechanical Engineering'),
     [(25597, 8), (25595, 6)], [(25606, 3), (25607, 3)], 'Rigs > Weapons'),
    (MINMATAR, (31177, 'Small Polycarbon Engine Housing I', 959, 782, 5),
     (31179, 'Small Polycarbon Engine Housing II'), ('Rocket Science', 'Molecular Engineering'),
     [(25599, 6), (25593, 2)], [(25608, 2), (25604, 1)], 'Rigs > Astronautic'),
]
for race, (tid, name, mg, ig, vol), (t2id, t2name), (dc1, dc2), t1mats, t2mats, place in RIGS:
    add('rig', place, (tid, name, mg, ig, vol, None, 1), [(t2id, t2name, mg, ig)],
        (race, dc1, int(vary(tid, 2, 5)), dc2, int(vary(tid + 2, 2, 5))),
        [(m, q, 1.0) for m, q in t1mats], [[(m, q, 1.0) for m, q in t2mats]],
        dict(limit=100, build=int(vary(tid, 3000, 9000)) // 60 * 60, copy=30000, invention=3600,
             t2limit=100, t2build=12000, chance='0.4'))

# Named (meta 1) and faction (meta 4) variants: listed in the meta table but neither
# Tech 2 nor in a material market group, so the import leaves them out.
VARIANTS = [
    (5929, 'Counterbalanced Weapon Mounts I', 518, 1, 52, 59),
    (5855, 'Heat Exhaust System I', 2363, 1, 52, 205),
    (5839, 'Internal Force Field Array I', 2046, 1, 133, 60),
    (15806, 'Federation Navy Magnetic Field Stabilizer', 9944, 4, 52, 302),
    (17559, 'Republic Fleet Gyrostabilizer', 518, 4, 52, 59),
]

# Regions: (ID, name, faction ID or None). The Jove region (faction 500005) is skipped
# by the region import.
REGIONS = [
    (10000001, 'Derelik', 500007), (10000002, 'The Forge', 500001),
    (10000012, 'Curse', 500011), (10000014, 'Catch', None),
    (10000015, 'Venal', 500010), (10000016, 'Lonetrek', 500001),
    (10000017, 'J7HZ-F', 500005), (10000020, 'Tash-Murkon', 500003),
    (10000022, 'Stain', 500019), (10000030, 'Heimatar', 500002),
    (10000032, 'Sinq Laison', 500004), (10000033, 'The Citadel', 500001),
    (10000036, 'Devoid', 500003), (10000037, 'Everyshore', 500004),
    (10000041, 'Syndicate', 500009), (10000042, 'Metropolis', 500002),
    (10000043, 'Domain', 500003), (10000048, 'Placid', 500004),
    (10000049, 'Khanid', 500008), (10000052, 'Kador', 500003),
    (10000057, 'Outer Ring', 500014), (10000060, 'Delve', None),
    (10000064, 'Essence', 500004), (10000067, 'Genesis', 500003),
    (10000068, 'Verge Vendor', 500004), (10000011, 'Great Wildlands', 500015),
]

# Production line types: (ID, name, description, time multiplier, material multiplier,
# activity). Activities 3, 4 and 7 (research and reverse engineering) are not imported.
ASSEMBLY_LINES = [
    (10, 'Station Manufacturing Line', 'Manufacturing in an outpost or station', '1', '1', 1),
    (11, 'Station Copying Line', 'Copying in a station laboratory', '1', '1', 5),
    (12, 'Station Invention Line', 'Invention in a station laboratory', '1', '1', 8),
    (14, 'Station Material Research Line', 'Material efficiency research', '1', '1', 4),
    (15, 'Station Productivity Research Line', 'Productivity research', '1', '1', 3),
    (16, 'Experimental Laboratory', 'Reverse engineering of ancient relics', '1', '1', 7),
    (20, 'Equipment Assembly Array', 'Modules and deployables at a starbase', '0.75', '0.98', 1),
    (21, 'Rapid Equipment Assembly Array', 'Fast module production at a starbase', '0.65', '1.2', 1),
    (22, 'Ammunition Assembly Array', 'Charges and missiles at a starbase', '0.75', '1', 1),
    (23, 'Drone Assembly Array', 'Drones at a starbase', '0.75', '1', 1),
    (24, 'Small Ship Assembly Array', 'Frigates and destroyers at a starbase', '0.75', '0.98', 1),
    (25, 'Advanced Small Ship Assembly Array', 'Tech 2 frigates and destroyers', '0.75', '1.1', 1),
    (26, 'Medium Ship Assembly Array', 'Cruisers and industrials at a starbase', '0.75', '0.98', 1),
    (27, 'Advanced Medium Ship Assembly Array', 'Tech 2 cruisers', '0.75', '1.1', 1),
    (30, 'Mobile Laboratory Copying', 'Copying at a starbase laboratory', '0.75', '1', 5),
    (31, 'Mobile Laboratory Invention', 'Invention at a starbase laboratory', '0.5', '1', 8),
    (32, 'Advanced Mobile Laboratory Copying', 'Fast copying at a starbase', '0.65', '1', 5),
    (33, 'Advanced Mobile Laboratory Invention', 'Invention at an advanced laboratory', '0.5', '1', 8),
    (36, 'Capital Ship Assembly Array', 'Capital ships (not offered)', '1', '1', 1),
]

# ---------------------------------------------------------------------------------------
# The organisation tree of the sample, in the order the program lists it.
TREE = [
    'Ships', 'Ships > Frigates', 'Ships > Frigates > Amarr', 'Ships > Frigates > Caldari',
    'Ships > Frigates > Gallente', 'Ships > Frigates > Minmatar', 'Ships > Destroyers',
    'Ships > Cruisers',
    'Modules', 'Modules > Weapons', 'Modules > Weapons > Turrets', 'Modules > Weapons > Launchers',
    'Modules > Weapon Upgrades', 'Modules > Hull & Armor', 'Modules > Shields',
    'Modules > Propulsion', 'Modules > Electronic Warfare',
    'Drones', 'Drones > Light', 'Drones > Medium',
    'Ammunition', 'Ammunition > Frequency Crystals', 'Ammunition > Hybrid Charges',
    'Ammunition > Projectile Ammo', 'Ammunition > Missiles',
    'Rigs', 'Rigs > Armor', 'Rigs > Shield', 'Rigs > Weapons', 'Rigs > Astronautic',
]


# ---------------------------------------------------------------------------------------
# Pricing: Tech 1 items a little above their mineral cost, Tech 2 items from what one
# unit costs to invent and build, with margins that differ per item (a few lose money).

PRICES = {tid: price for tid, _, _, _, _, price in MATERIALS}
KIND = {tid: mg for tid, _, mg, _, _, _ in MATERIALS}
WASTE_ALWAYS = {18, 499, 942}
WASTE_FOR_SHIPS = {20, 802, 803, 804, 805}


def bill_cost(bill, waste, ships):
    total = 0.0
    for tid, amount, damage in bill:
        g = math.ceil(amount * damage)
        mg = KIND.get(tid)
        wasted = mg in WASTE_ALWAYS or (ships and mg in WASTE_FOR_SHIPS)
        quantity = round(g * (1 + waste)) if wasted else g
        total += quantity * PRICES[tid]
    return total


def price_items():
    for entry in ITEMS:
        t1 = entry['t1']
        sizes = entry['sizes']
        ships = entry['kind'] == 'ship'
        t1cost = bill_cost(entry['build'], 0.1, False) / t1[6]
        PRICES[t1[0]] = nice(t1cost * vary(t1[0], 1.08, 1.3))
        race, dc1, n1, dc2, n2 = entry['invention']
        kind = {'ship': 'ship', 'rig': 'rig'}.get(entry['kind'], 'normal')
        attempt = (n1 * PRICES[DATACORE[dc1]] + n2 * PRICES[DATACORE[dc2]] +
                   PRICES[INTERFACE[(race, kind)]] + 30000)
        runs = 1 if ships else sizes['t2limit'] // 10
        portion = sizes.get('t2portion', 1)
        for (t2id, _, _, _), bill in zip(entry['t2'], entry['t2build']):
            build = bill_cost(bill, 0.5, ships) + PRICES[t1[0]] * (1 if not portion > 1 else 0)
            per_success = attempt / float(sizes['chance'])
            unit = (per_success + runs * (build + 20000)) / (runs * portion)
            margin = vary(t2id, -0.1, 0.45)
            PRICES[t2id] = nice(unit * (1 + margin) / 0.98)


# ---------------------------------------------------------------------------------------
# Writing.

def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def sql_value(value):
    if value is None:
        return 'null'
    if isinstance(value, bool):
        return 'true' if value else 'false'
    if isinstance(value, str):
        return value
    if isinstance(value, float):
        text = repr(value)
        return text[:-2] if text.endswith('.0') else text
    return str(value)


class Dump:
    def __init__(self, file_name, table, columns):
        self.path = os.path.join(OUT_DIR, file_name)
        self.header = 'INSERT INTO dbo.%s (%s)' % (table, ', '.join(columns))
        self.lines = ['-- ' + table]
        self.width = len(columns)

    def row(self, *values):
        assert len(values) == self.width, (self.path, values)
        self.lines.append(self.header)
        self.lines.append('VALUES(' + ','.join(sql_value(v) for v in values) + ')')

    def write(self):
        with open(self.path, 'w', encoding='cp1252', newline='') as f:
            f.write('\r\n'.join(self.lines) + '\r\n')


def q(text):
    """A quoted text value."""
    return sql_text(text)


def main():
    price_items()
    ids = {}

    def claim(tid, name):
        if tid in ids:
            sys.exit('type ID %d used by both %r and %r' % (tid, ids[tid], name))
        ids[tid] = name

    for tid, name, *_ in MATERIALS:
        claim(tid, name)
    for entry in ITEMS:
        claim(entry['t1'][0], entry['t1'][1])
        for t2 in entry['t2']:
            claim(t2[0], t2[1])
    for tid, name, *_ in DECRYPTORS:
        claim(tid, name)
    for tid, name, *_ in VARIANTS:
        claim(tid, name)
    claim(29999, 'QA Damage Module')

    # Blueprints: the next free type ID after the product.
    def blueprint_id(product):
        tid = product + 1
        while tid in ids:
            tid += 1
        return tid

    groups = {g[0]: g for g in MARKET_GROUPS}
    types = Dump('dbo_invTypes.sql', 'invTypes',
                 ['typeID', 'groupID', 'typeName', 'description', 'graphicID', 'radius', 'mass',
                  'volume', 'capacity', 'portionSize', 'raceID', 'basePrice', 'published',
                  'marketGroupID', 'chanceOfDuplicating'])
    blueprints = Dump('dbo_invBlueprintTypes.sql', 'invBlueprintTypes',
                      ['blueprintTypeID', 'parentBlueprintTypeID', 'productTypeID',
                       'productionTime', 'techLevel', 'researchProductivityTime',
                       'researchMaterialTime', 'researchCopyTime', 'researchTechTime',
                       'productivityModifier', 'materialModifier', 'wasteFactor',
                       'chanceOfReverseEngineering', 'maxProductionLimit'])
    materials = Dump('TL2MaterialsForTypeWithActivity.sql', 'TL2MaterialsForTypeWithActivity',
                     ['typeID', 'activity', 'requiredTypeID', 'quantity', 'damagePerJob'])
    metas = Dump('dbo_invMetaTypes.sql', 'invMetaTypes', ['typeID', 'parentTypeID', 'metaGroupID'])

    def describe(mg):
        return 'Sold under %s.' % groups[mg][2] if mg in groups else ''

    def type_row(tid, group, name, description, volume, portion, race, base, published, mg):
        types.row(tid, group, q(name), q(description), 1000 + tid % 3000,
                  float(round(vary(tid, 1, 400), 1)), float(round(volume * 100, 2)),
                  float(volume), 0, portion, race, float(round(base, 2)), published, mg, 0)

    material_rows = sorted(MATERIALS)
    for tid, name, mg, ig, volume, price in material_rows:
        description = describe(mg)
        if mg == 966:
            description = ('A datacore of research notes on ' + name[len('Datacore - '):] +
                           ', traded between research agents and inventors.')
        elif mg == 980:
            description = ("An interface to read a Tech 1 blueprint's secrets; needed by every "
                           "invention job and not used up by it.")
        type_row(tid, ig, name, description, volume, 100 if mg == 398 else 1, None,
                 PRICES[tid] * 0.8, True, mg)

    blueprint_rows = []
    for entry in ITEMS:
        tid, name, mg, ig, volume, race, portion = entry['t1']
        sizes = entry['sizes']
        description = describe(mg)
        if tid == 2454:
            description = "The Federation's favourite light combat drone."
        elif tid == 2046:
            # The game's texts hold line breaks: the row then continues on the next lines.
            description = ('Reinforces the hull against every kind of damage.\r\n\r\n'
                           'Only one damage control can be fitted to a ship.')
        type_row(tid, ig, name, description, volume, portion, race, PRICES[tid] * 0.7, True, mg)
        bp1 = blueprint_id(tid)
        claim(bp1, name + ' Blueprint')
        blueprint_rows.append((bp1, name + ' Blueprint', entry['kind'], race))
        build = sizes['build']
        blueprints.row(bp1, None, tid, build, 1, build * 4, build * 4, sizes['copy'],
                       sizes['invention'], build // 5, 5, 10, 0, sizes['limit'])
        for m, amount, damage in entry['build']:
            materials.row(bp1, 1, m, amount, float(damage))
        r, dc1, n1, dc2, n2 = entry['invention']
        kind = {'ship': 'ship', 'rig': 'rig'}.get(entry['kind'], 'normal')
        materials.row(bp1, 8, DATACORE[dc1], n1, 1)
        materials.row(bp1, 8, DATACORE[dc2], n2, 1)
        materials.row(bp1, 8, INTERFACE[(r, kind)], 1, 0)
        for (t2id, t2name, t2mg, t2ig), bill in zip(entry['t2'], entry['t2build']):
            t2portion = sizes.get('t2portion', portion)
            type_row(t2id, t2ig, t2name, describe(t2mg), volume, t2portion, race,
                     PRICES[t2id] * 0.7, True, t2mg)
            metas.row(t2id, tid, 2)
            bp2 = blueprint_id(t2id)
            claim(bp2, t2name + ' Blueprint')
            blueprint_rows.append((bp2, t2name + ' Blueprint', entry['kind'], race))
            t2build = sizes['t2build']
            blueprints.row(bp2, bp1, t2id, t2build, 2, t2build * 4, t2build * 4, t2build * 8, 0,
                           t2build // 5, 5, 10, sizes['chance'], sizes['t2limit'])
            if t2portion == 1 or entry['kind'] != 'ammo':
                materials.row(bp2, 1, tid, 1, 1)
            for m, amount, damage in bill:
                materials.row(bp2, 1, m, amount, float(damage))
    for tid, name, parent, meta, mg, ig in VARIANTS:
        type_row(tid, ig, name, describe(mg), 5, 1, None, 12000, True, mg)
        metas.row(tid, parent, meta)
    bp_group = {'ship': 204, 'module': 209, 'ammo': 211, 'drone': 357, 'rig': 943}
    for bp, name, kind, race in blueprint_rows:
        type_row(bp, 105, name, '', 0.01, 1, race, 100000, True, bp_group[kind])
    for tid, name, family, race, price in DECRYPTORS:
        type_row(tid, 979, name, 'A decryptor of the %s; changes the odds and the output of '
                 'an invention job.' % RACE_NAMES[race], 1, 1, race, price * 0.8, True, 731)
    # Unpublished: never imported.
    type_row(29999, 60, 'QA Damage Module', 'Test module', 5, 1, None, 0, False, None)

    # Rows in type ID order, as the game's tables are.
    body = types.lines[1:]
    pairs = sorted(zip(body[0::2], body[1::2]), key=lambda p: int(p[1][7:].split(',')[0]))
    types.lines = types.lines[:1] + [line for pair in pairs for line in pair]
    types.write()
    blueprints.write()
    materials.write()
    metas.write()

    groups_dump = Dump('dbo_invMarketGroups.sql', 'invMarketGroups',
                       ['marketGroupID', 'parentGroupID', 'marketGroupName', 'description',
                        'graphicID', 'hasTypes'])
    for mg, parent, name, has_types in sorted(MARKET_GROUPS):
        groups_dump.row(mg, parent, q(name), q(name + ' of every kind'), 2000 + mg, has_types)
    groups_dump.write()

    regions = Dump('dbo_mapRegions.sql', 'mapRegions',
                   ['regionID', 'regionName', 'x', 'y', 'z', 'xMin', 'xMax', 'yMin', 'yMax',
                    'zMin', 'zMax', 'factionID', 'radius'])
    def coordinate(value):
        return ('%.12g' % value).replace('e+', 'e')

    for rid, name, faction in sorted(REGIONS):
        centre = [vary(rid + k, -1.5, 1.5) * 1e17 for k in range(3)]
        size = vary(rid, 0.2, 0.6) * 1e17
        box = []
        for c in centre:
            box += [coordinate(c - size / 2), coordinate(c + size / 2)]
        regions.row(rid, q(name), *[coordinate(c) for c in centre], *box, faction, None)
    regions.write()

    lines = Dump('dbo_ramAssemblyLineTypes.sql', 'ramAssemblyLineTypes',
                 ['assemblyLineTypeID', 'assemblyLineTypeName', 'description',
                  'baseTimeMultiplier', 'baseMaterialMultiplier', 'volume', 'activityID',
                  'minCostPerHour'])
    for lid, name, description, time, material, activity in ASSEMBLY_LINES:
        lines.row(lid, q(name), q(description), time, material, 1, activity, None)
    lines.write()

    write_decryptors()


def write_decryptors():
    out = ['<?xml version="1.0" encoding="utf-8"?>', '<sample>', '  <families>']
    for fid, name, chance, me, pe, runs, _ in DECRYPTOR_FAMILIES:
        out.append('    <family><Name>%s</Name><ID>%d</ID><Probability>%s</Probability>'
                   '<ME>%d</ME><PE>%d</PE><Runs>%d</Runs></family>' % (name, fid, chance, me, pe, runs))
    out.append('  </families>')
    for race in [AMARR, CALDARI, GALLENTE, MINMATAR]:
        out.append('  <race Name="%s">' % RACE_NAMES[race])
        for tid, name, family, r, _ in DECRYPTORS:
            if r == race:
                out.append('    <item><Name>%s</Name><ID>%d</ID><typeID>%d</typeID></item>'
                           % (name, tid, family))
        out.append('  </race>')
    out.append('</sample>')
    with open(os.path.join(OUT_DIR, 'decryptors.xml'), 'w', encoding='utf-8', newline='') as f:
        f.write('\r\n'.join(out) + '\r\n')


def price_text(value):
    text = '%.2f' % value
    return text[:-3] if text.endswith('.00') else text


def write_user_file(file_path):
    out = ['# The organisation tree, the places of the Tech 1 items and the prices that',
           '# `vexilon-cli seed` writes into a new program folder. Written by',
           '# data/sample-dump/generate.py from the same tables as the sample dump.',
           '#',
           '# category NAME',
           '# subcategory CATEGORY > NAME',
           '# group CATEGORY > SUBCATEGORY > NAME',
           '# place TYPEID PATH        (a Tech 1 item and its Tech 2 products)',
           '# price TYPEID ISK         (an item or a decryptor; a point as decimal separator)',
           '']
    for path in TREE:
        depth = path.count(' > ')
        out.append(['category', 'subcategory', 'group'][depth] + ' ' + path)
    out.append('')
    for entry in ITEMS:
        out.append('place %d %s  # %s' % (entry['t1'][0], entry['place'], entry['t1'][1]))
    out.append('')
    for entry in ITEMS:
        out.append('price %d %s  # %s' % (entry['t1'][0], price_text(PRICES[entry['t1'][0]]),
                                          entry['t1'][1]))
        for t2 in entry['t2']:
            out.append('price %d %s  # %s' % (t2[0], price_text(PRICES[t2[0]]), t2[1]))
    for tid, name, *_ in sorted(MATERIALS):
        out.append('price %d %s  # %s' % (tid, price_text(PRICES[tid]), name))
    for tid, name, _, _, price in DECRYPTORS:
        out.append('price %d %s  # %s' % (tid, price_text(price), name))
    with open(file_path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--seed':
        price_items()
        write_user_file(sys.argv[2])
    elif len(sys.argv) == 2 and not sys.argv[1].startswith('-'):
        OUT_DIR = sys.argv[1]
        os.makedirs(OUT_DIR, exist_ok=True)
        main()
    else:
        sys.exit(__doc__)
