#!/usr/bin/env python3
"""Writes datebase_pipe.json, the pipe-material table served to the calculators.

Every size series below is transcribed from the product standard named
beside it (see ../SOURCES.md); every coefficient from the design code named
in COEFFICIENTS.  The calculation inner diameter is derived, never typed:
- outside-diameter series: inner = outside diameter - 2 x nominal wall;
- series whose standard fixes the bore (concrete pipes, structured-wall
  corrugated pipes): the standard's inside diameter;
- lined pipes: the base pipe's inner diameter less twice the lining.
Run `python3 pipe_table.py` to regenerate the table; only the standard
library is used.
"""

import pathlib
from decimal import ROUND_CEILING, ROUND_HALF_UP, Decimal

from table_file import write_or_check

D = Decimal

# --- Steel pipe size series -------------------------------------------------

# GB/T 3091-2015, low-pressure fluid welded steel pipe (black or hot-dip
# galvanised), nominal bore DN15-DN150: outside diameter, ordinary and
# heavy ("加厚") wall.
GBT3091_DN = [15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150]
GBT3091_OD = ["21.3", "26.9", "33.7", "42.4", "48.3", "60.3", "76.1", "88.9",
              "114.3", "139.7", "168.3"]
GBT3091_ORDINARY = ["2.8", "2.8", "3.2", "3.5", "3.5", "3.8", "4.0", "4.0",
                    "4.0", "4.0", "4.5"]
GBT3091_HEAVY = ["3.5", "3.5", "4.0", "4.0", "4.5", "4.5", "4.5", "5.0",
                 "5.0", "5.5", "6.0"]

# ASME B36.10M (carbon steel) and B36.19M (stainless "S" schedules), DN15-DN300.
SCHEDULE_DN = [15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300]
SCHEDULE_OD = ["21.3", "26.7", "33.4", "42.2", "48.3", "60.3", "73.0", "88.9",
               "114.3", "141.3", "168.3", "219.1", "273.0", "323.8"]
SCH5S = ["1.65", "1.65", "1.65", "1.65", "1.65", "1.65", "2.11", "2.11",
         "2.11", "2.77", "2.77", "2.77", "3.40", "3.96"]
SCH10S = ["2.11", "2.11", "2.77", "2.77", "2.77", "2.77", "3.05", "3.05",
          "3.05", "3.40", "3.40", "3.76", "4.19", "4.57"]
SCH40 = ["2.77", "2.87", "3.38", "3.56", "3.68", "3.91", "5.16", "5.49",
         "6.02", "6.55", "7.11", "8.18", "9.27", "10.31"]
SCH40S = SCH40[:-1] + ["9.53"]
SCH80 = ["3.73", "3.91", "4.55", "4.85", "5.08", "5.54", "7.01", "7.62",
         "8.56", "9.53", "10.97", "12.70", "15.09", "17.48"]

# ASME B36.10M standard (STD) and extra-strong (XS) walls, DN100-DN600, the
# base pipes of cement-mortar-lined steel mains.
MAIN_DN = [100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 600]
MAIN_OD = ["114.3", "141.3", "168.3", "219.1", "273.0", "323.8", "355.6",
           "406.4", "457.0", "508.0", "610.0"]
MAIN_STD = ["6.02", "6.55", "7.11", "8.18", "9.27", "9.53", "9.53", "9.53",
            "9.53", "9.53", "9.53"]
MAIN_XS = ["8.56", "9.53", "10.97", "12.70", "12.70", "12.70", "12.70",
           "12.70", "12.70", "12.70", "12.70"]
# AWWA C205 shop-applied cement-mortar lining: 1/4 in for 4-10 in pipe,
# 5/16 in for 11-23 in, 3/8 in for 24-36 in.
AWWA_C205_LINING = ["6.35"] * 5 + ["7.94"] * 5 + ["9.53"]

# --- Stainless steel and copper -------------------------------------------

# Thin-wall stainless series I, JIS G 3448 sizes 13Su-50Su (DN15-DN50).
THIN_STAINLESS_I_DN = [15, 20, 25, 32, 40, 50]
THIN_STAINLESS_I_OD = ["15.88", "22.22", "28.58", "34.0", "42.7", "48.6"]
THIN_STAINLESS_I_WALL = ["0.8", "1.0", "1.0", "1.2", "1.2", "1.2"]
# Thin-wall stainless series II, EN 10312 press-fitting sizes (DN15-DN100).
THIN_STAINLESS_II_DN = [15, 20, 25, 32, 40, 50, 65, 80, 100]
THIN_STAINLESS_II_OD = ["18", "22", "28", "35", "42", "54", "76.1", "88.9",
                        "108"]
THIN_STAINLESS_II_WALL = ["1.0", "1.2", "1.2", "1.5", "1.5", "1.5", "2.0",
                          "2.0", "2.0"]

# GB/T 18033-2017 seamless copper water tube, types A, B and C walls.
COPPER_DN = [15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200]
COPPER_OD = ["15", "22", "28", "35", "42", "54", "76", "89", "108", "133",
             "159", "219"]
COPPER_WALL = {
    "A": ["1.2", "1.5", "1.5", "2.0", "2.0", "2.5", "2.5", "2.5", "3.5",
          "3.5", "4.0", "6.0"],
    "B": ["1.0", "1.2", "1.2", "1.5", "1.5", "2.0", "2.0", "2.0", "2.5",
          "3.0", "3.5", "5.0"],
    "C": ["0.7", "0.9", "0.9", "1.2", "1.2", "1.2", "1.5", "1.5", "1.5",
          "2.5", "3.0", "4.0"],
}

# --- Iron ------------------------------------------------------------------

# GB/T 13295-2019 ductile iron pressure pipe (ISO 2531): outside diameters.
DUCTILE_DN = [80, 100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 600, 700,
              800, 900, 1000, 1100, 1200, 1400, 1500, 1600, 1800, 2000]
DUCTILE_OD = ["98", "118", "144", "170", "222", "274", "326", "378", "429",
              "480", "532", "635", "738", "842", "945", "1048", "1152", "1255",
              "1462", "1565", "1668", "1875", "2082"]


def ductile_wall(k_class, dn):
    """K-class nominal wall e = K(0.5 + 0.001 DN), never below 6 mm."""
    wall = (D(k_class) * (D("0.5") + D("0.001") * dn)).quantize(
        D("0.1"), ROUND_HALF_UP)
    return max(wall, D("6.0"))


def cement_lining(dn):
    """GB/T 17457-2019 (ISO 4179) nominal cement-mortar lining thickness."""
    if dn <= 300:
        return D("3")
    if dn <= 600:
        return D("5")
    if dn <= 1200:
        return D("6")
    return D("9")


# CJ/T 177-2002 no-hub (W type) cast-iron drain pipe, as in GB/T 12772.
CAST_DRAIN_DN = [50, 75, 100, 125, 150, 200, 250, 300]
CAST_DRAIN_OD = ["58", "83", "110", "135", "160", "210", "274", "326"]
CAST_DRAIN_WALL = ["3.5", "3.5", "3.5", "4.0", "4.0", "5.0", "5.5", "6.0"]

# --- Plastics --------------------------------------------------------------

# ISO 4065 (GB/T 10798) pipe series: S is a preferred number of the R10
# (or R20) series; the wall e = dn / (2S + 1) is computed with the exact
# preferred number, taken to 0.01 mm and rounded up to the next 0.1 mm.
# GB/T 18742.2, 18992.2, 28799.2, 19473.2, 18993.2, 10002.1 and 13663.2 all
# take their wall tables from this rule.
PREFERRED_S = {"20": 13, "16": 12, "12.5": 11, "10": 10, "8": 9, "6.3": 8,
               "5": 7, "4": 6, "3.2": 5, "2.5": 4, "2": 3}  # S -> R10 index
SDR_TO_S = {"41": "20", "33": "16", "26": "12.5", "21": "10", "17": "8",
            "13.6": "6.3", "11": "5", "9": "4", "7.4": "3.2", "6": "2.5"}
# Product standards raise walls below their own minimum; those sizes are
# left out of a series unless the standard's raised value is known here.
MINIMUM_WALL = D("2.0")

BUILDING_SIZES = [20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160]
MAIN_SIZES = BUILDING_SIZES + [180, 200, 225, 250, 280, 315, 355, 400, 450,
                               500, 560, 630, 710, 800, 900, 1000]


def iso4065_wall(dn, series):
    exact_s = 10 ** (PREFERRED_S[series] / 10)
    raw = D(repr(dn / (2 * exact_s + 1))).quantize(D("0.01"), ROUND_HALF_UP)
    return raw.quantize(D("0.1"), ROUND_CEILING)


def plastic_series(sizes, series, overrides=None, smallest=0):
    """(sizes, outside diameters, walls) of one ISO 4065 series."""
    overrides = overrides or {}
    chosen, walls = [], []
    for dn in sizes:
        if dn < smallest:
            continue
        wall = D(overrides[dn]) if dn in overrides else iso4065_wall(dn, series)
        if wall < MINIMUM_WALL:
            continue
        chosen.append(dn)
        walls.append(wall)
    return chosen, [D(dn) for dn in chosen], walls


# GB/T 13663.2-2018 (ISO 4427-2) raises these SDR 11 walls.
PE_SDR11_OVERRIDES = {20: "2.0", 32: "3.0"}
# GB/T 18742.2-2017 gives dn20 S5 a 2.0 mm wall.
PP_S5_OVERRIDES = {20: "2.0"}

# GB/T 5836.1-2006 PVC-U building drain pipe.
PVCU_DRAIN_DN = [32, 40, 50, 75, 90, 110, 125, 160, 200, 250, 315]
PVCU_DRAIN_WALL = ["2.0", "2.0", "2.0", "2.3", "3.2", "3.2", "3.2", "4.0",
                   "4.9", "6.2", "7.7"]

# CJ/T 250-2007 HDPE building drain pipe.
HDPE_DRAIN_DN = [40, 50, 63, 75, 90, 110, 125, 160, 200, 250, 315]
HDPE_DRAIN_WALL = ["3.0", "3.0", "3.0", "3.0", "3.5", "4.3", "4.9", "6.2",
                   "6.2", "7.8", "9.7"]

# GB/T 20221-2006 (EN 1401-1) buried PVC-U sewer pipe, by ring stiffness.
PVCU_SEWER = {
    "SN2": ([160, 200, 250, 315, 355, 400, 450, 500, 630],
            ["3.2", "3.9", "4.9", "6.2", "7.0", "7.9", "8.8", "9.8", "12.3"]),
    "SN4": ([110, 125, 160, 200, 250, 315, 355, 400, 450, 500, 630],
            ["3.2", "3.2", "4.0", "4.9", "6.2", "7.7", "8.7", "9.8", "11.0",
             "12.3", "15.4"]),
    "SN8": ([110, 125, 160, 200, 250, 315, 355, 400, 500, 630],
            ["3.2", "3.7", "4.7", "5.9", "7.3", "9.2", "10.4", "11.7", "14.6",
             "18.4"]),
}

# GB/T 19472.1-2019 / EN 13476-3 structured-wall (double-wall corrugated)
# pipe, DN/OD series: minimum mean inside diameter.
CORRUGATED_OD = [110, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1200]
CORRUGATED_ID = ["90", "105", "134", "167", "209", "263", "335", "418", "527",
                 "669", "837", "1005"]

# GB/T 18997.1-2003 aluminium-plastic composite pipe: the size code is
# inside / outside diameter (1620, 2025, ... 6075).
ALUPLAST_OD = [20, 25, 32, 40, 50, 63, 75]
ALUPLAST_ID = [16, 20, 25, 32, 40, 50, 60]

# ASTM F442 CPVC fire-sprinkler pipe, SDR 13.5 (inch sizes 3/4-3).
CPVC_DN = [20, 25, 32, 40, 50, 65, 80]
CPVC_OD_IN = ["1.050", "1.315", "1.660", "1.900", "2.375", "2.875", "3.500"]
CPVC_WALL_IN = ["0.078", "0.097", "0.123", "0.141", "0.176", "0.213", "0.259"]

# --- Concrete --------------------------------------------------------------

# GB/T 11836-2009 reinforced concrete pipe: inside diameter and minimum wall.
CONCRETE_DN = [300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1350,
               1400, 1500, 1600, 1650, 1800, 2000, 2200, 2400, 2600, 2800, 3000]
CONCRETE_WALL = ["30", "40", "50", "60", "70", "80", "90", "100", "110", "120",
                 "135", "140", "150", "160", "165", "180", "200", "220", "230",
                 "235", "255", "275"]

# --- Coefficients ------------------------------------------------------------

# Hazen-Williams C for supply pipes, GB 50015-2019 (pipe head-loss clause).
HW_SUPPLY = {"plastic": "140", "lined_plastic": "140", "copper": "130",
             "stainless": "130", "lined_iron": "130", "steel": "100",
             "iron": "100"}
# Hazen-Williams C for sprinkler pipes, GB 50084-2017; the cement-lined
# ductile iron of buried supply mains is not in its table and takes its
# fire-main value from GB 50974-2014.
HW_SPRINKLER = {"galvanised": "120", "copper": "140", "stainless": "140",
                "coated_steel": "130", "cpvc": "150", "lined_iron": "130"}
# Hazen-Williams C for hydrant pipes, GB 50974-2014 (head-loss parameters of
# pipe materials); coated steel and solid-wall plastics are not in that table
# and take 140, the lower bound of GB 50013-2018's 140~150.
HW_HYDRANT = {"galvanised": "120", "copper": "140", "stainless": "140",
              "lined_iron": "130", "coated_steel": "140", "plastic": "140"}
# Manning n: GB 50015-2019 (building drainage) and GB 50014-2021 (outdoor
# sewers; 0.010 lies inside its 0.009~0.011 for PE/PVC-U); cement-mortar-
# lined pressure mains 0.012, the upper bound of GB 50013-2018's 0.011~0.012;
# concrete 0.014, the upper bound of 0.013~0.014, erring to the larger pipe.
MANNING = {"plastic": "0.009", "structured_wall": "0.010", "iron": "0.013",
           "steel": "0.012", "concrete": "0.014", "cement_lined": "0.012"}
# Equivalent roughness in m: GB 50974-2014, and for plastics and plastic-
# lined or coated steel GB 50013-2018 (0.010~0.030 mm).
ROUGHNESS = {"galvanised": "0.00015", "copper": "0.00001",
             "stainless": "0.00001", "lined_iron": "0.0001",
             "old_steel": "(0.0005~0.001)", "plastic": "(0.00001~0.00003)"}
# Manning n range of cement-mortar-lined ductile iron, GB 50974 / GB 50013.
LINED_IRON_N_RANGE = "(0.011~0.012)"


# --- Records -----------------------------------------------------------------

def text(value):
    return format(D(value).normalize(), "f")


def joined(values):
    return "|".join(text(v) for v in values)


def record(pid, name, system, prefix, sizes, outside, walls, inner,
           pipe_type, hw_supply="", hw_sprinkler="", hw_hydrant="",
           manning="", manning_hydrant="", roughness=""):
    assert len(sizes) == len(outside) == len(inner)
    assert not walls or len(walls) == len(sizes)
    return [pid, name, system, prefix, str(pid), joined(sizes), joined(inner),
            joined(outside), joined(walls), hw_supply, hw_sprinkler,
            hw_hydrant, manning, manning_hydrant, roughness, pipe_type]


def od_series(sizes, outside, walls):
    """Inner diameter = outside diameter - 2 x nominal wall."""
    outside = [D(v) for v in outside]
    walls = [D(v) for v in walls]
    return outside, walls, [o - 2 * w for o, w in zip(outside, walls)]


def steel(pid, name, system, sizes, outside, walls, pipe_type="钢管",
          **coefficients):
    o, w, inner = od_series(sizes, outside, walls)
    return record(pid, name, system, "DN", sizes, o, w, inner, pipe_type,
                  **coefficients)


def plastic(pid, name, system, series_sizes, **coefficients):
    sizes, outside, walls = series_sizes
    o, w, inner = od_series(sizes, outside, walls)
    return record(pid, name, system, "De", sizes, o, w, inner, "塑料管",
                  **coefficients)


def inch(value):
    return (D(value) * D("25.4")).quantize(D("0.01"), ROUND_HALF_UP)


def lined_ductile(pid, name, system, k_class, smallest, **coefficients):
    sizes, outside, walls, inner = [], [], [], []
    for dn, od in zip(DUCTILE_DN, DUCTILE_OD):
        if dn < smallest:
            continue
        wall = ductile_wall(k_class, dn)
        sizes.append(dn)
        outside.append(D(od))
        walls.append(wall)
        inner.append(D(od) - 2 * wall - 2 * cement_lining(dn))
    return record(pid, name, system, "DN", sizes, outside, walls, inner,
                  "铸铁管", **coefficients)


def concrete(pid, name, system):
    inner = [D(dn) for dn in CONCRETE_DN]
    walls = [D(w) for w in CONCRETE_WALL]
    outside = [i + 2 * w for i, w in zip(inner, walls)]
    return record(pid, name, system, "DN", CONCRETE_DN, outside, walls, inner,
                  "混凝土管", manning=MANNING["concrete"])


def corrugated(pid, name, smallest=0):
    pairs = [(od, i) for od, i in zip(CORRUGATED_OD, CORRUGATED_ID)
             if od >= smallest]
    sizes = [od for od, _ in pairs]
    # A structured wall has no single thickness: column 8 stays empty.
    return record(pid, name, "室外排水", "De", sizes, [D(s) for s in sizes],
                  [], [D(i) for _, i in pairs], "塑料管",
                  manning=MANNING["structured_wall"],
                  roughness=ROUGHNESS["plastic"])


def cement_lined_steel(pid, name, walls):
    outside = [D(v) for v in MAIN_OD]
    wall = [D(v) for v in walls]
    inner = [o - 2 * w - 2 * D(l)
             for o, w, l in zip(outside, wall, AWWA_C205_LINING)]
    return record(pid, name, "室外给水", "DN", MAIN_DN, outside, wall, inner,
                  "钢管", manning=MANNING["cement_lined"],
                  manning_hydrant=LINED_IRON_N_RANGE)


SUPPLY_PLASTIC = dict(hw_supply=HW_SUPPLY["plastic"],
                      manning=MANNING["plastic"],
                      roughness=ROUGHNESS["plastic"])
FIRE_PLASTIC = dict(SUPPLY_PLASTIC, hw_hydrant=HW_HYDRANT["plastic"])
COATED = dict(pipe_type="复合管", hw_supply=HW_SUPPLY["lined_plastic"],
              hw_sprinkler=HW_SPRINKLER["coated_steel"],
              hw_hydrant=HW_HYDRANT["coated_steel"],
              manning=MANNING["steel"], roughness=ROUGHNESS["plastic"])
GALVANISED = dict(hw_supply=HW_SUPPLY["steel"],
                  hw_sprinkler=HW_SPRINKLER["galvanised"],
                  hw_hydrant=HW_HYDRANT["galvanised"],
                  manning=MANNING["steel"], roughness=ROUGHNESS["galvanised"])
STAINLESS = dict(pipe_type="不锈钢管", hw_supply=HW_SUPPLY["stainless"],
                 hw_sprinkler=HW_SPRINKLER["stainless"],
                 hw_hydrant=HW_HYDRANT["stainless"],
                 manning=MANNING["steel"], roughness=ROUGHNESS["stainless"])
COPPER = dict(hw_supply=HW_SUPPLY["copper"],
              hw_sprinkler=HW_SPRINKLER["copper"],
              hw_hydrant=HW_HYDRANT["copper"],
              roughness=ROUGHNESS["copper"])
LINED_IRON = dict(hw_supply=HW_SUPPLY["lined_iron"],
                  hw_hydrant=HW_HYDRANT["lined_iron"],
                  hw_sprinkler=HW_SPRINKLER["lined_iron"],
                  manning=MANNING["cement_lined"],
                  manning_hydrant=LINED_IRON_N_RANGE,
                  roughness=ROUGHNESS["lined_iron"])
BLACK_STEEL = dict(hw_supply=HW_SUPPLY["steel"], manning=MANNING["steel"],
                   roughness=ROUGHNESS["old_steel"])
DRAIN_PLASTIC = dict(hw_supply=HW_SUPPLY["plastic"],
                     manning=MANNING["plastic"],
                     roughness=ROUGHNESS["plastic"])
SEWER_IRON = dict(hw_supply=HW_SUPPLY["lined_iron"], manning=MANNING["iron"],
                  manning_hydrant=LINED_IRON_N_RANGE,
                  roughness=ROUGHNESS["lined_iron"])

SUPPLY = "给水"
FIRE = "给水、消防"
OUTDOOR = "室外给水"
DRAIN = "排水"
PRESSURE_DRAIN = "压力排水"


def pe(grade_sdr, smallest=0):
    series = SDR_TO_S[grade_sdr]
    overrides = PE_SDR11_OVERRIDES if grade_sdr == "11" else None
    return plastic_series(MAIN_SIZES, series, overrides, smallest)


def building(series, overrides=None):
    return plastic_series(BUILDING_SIZES, series, overrides)


def pe_name(grade, sdr, mpa):
    return f"PE{grade}给水塑料管 SDR{sdr}({mpa}MPa)"


def table():
    w = GBT3091_DN
    sch = SCHEDULE_DN
    rows = [
        steel(1, "涂塑复合钢管(聚乙烯涂层,焊接钢管基管)", FIRE, w, GBT3091_OD,
              GBT3091_ORDINARY, **COATED),
        steel(2, "涂塑复合钢管(聚乙烯涂层,加厚焊接钢管基管)", FIRE, w,
              GBT3091_OD, GBT3091_HEAVY, **COATED),
        lined_ductile(3, "内衬水泥砂浆球墨铸铁管(K9)", FIRE, 9, 0,
                      **LINED_IRON),
        steel(4, "镀锌焊接钢管", FIRE, w, GBT3091_OD, GBT3091_ORDINARY,
              **GALVANISED),
        steel(5, "镀锌焊接钢管(加厚)", FIRE, w, GBT3091_OD, GBT3091_HEAVY,
              **GALVANISED),
        steel(6, "镀锌无缝钢管(Sch40)", FIRE, sch, SCHEDULE_OD, SCH40,
              **GALVANISED),
        steel(7, "不锈钢管(无缝,Sch10S)", FIRE, sch, SCHEDULE_OD, SCH10S,
              **STAINLESS),
        steel(8, "不锈钢管(无缝,Sch40S)", FIRE, sch, SCHEDULE_OD, SCH40S,
              **STAINLESS),
        steel(9, "镀锌无缝钢管(Sch80)", FIRE, sch, SCHEDULE_OD, SCH80,
              **GALVANISED),
        plastic(10, pe_name(100, 26, "0.6"), OUTDOOR, pe("26"),
                **SUPPLY_PLASTIC),
        plastic(11, pe_name(100, 21, "0.8"), OUTDOOR, pe("21"),
                **SUPPLY_PLASTIC),
        plastic(12, pe_name(80, 21, "0.6"), OUTDOOR, pe("21"),
                **SUPPLY_PLASTIC),
        plastic(13, pe_name(80, 17, "0.8"), OUTDOOR, pe("17"),
                **SUPPLY_PLASTIC),
        plastic(14, pe_name(80, "13.6", "1.0"), OUTDOOR, pe("13.6"),
                **SUPPLY_PLASTIC),
        steel(15, "薄壁不锈钢管(Ⅰ系列)", FIRE, THIN_STAINLESS_I_DN,
              THIN_STAINLESS_I_OD, THIN_STAINLESS_I_WALL, **STAINLESS),
        steel(16, "薄壁不锈钢管(Ⅱ系列)", FIRE, THIN_STAINLESS_II_DN,
              THIN_STAINLESS_II_OD, THIN_STAINLESS_II_WALL, **STAINLESS),
        steel(17, "不锈钢管(焊接,Sch5S)", FIRE, sch, SCHEDULE_OD, SCH5S,
              **STAINLESS),
    ]
    for pid, kind in ((18, "A"), (19, "B"), (20, "C")):
        o, wl, inner = od_series(COPPER_DN, COPPER_OD, COPPER_WALL[kind])
        rows.append(record(pid, f"铜管({kind}型)", FIRE, "DN", COPPER_DN, o, wl,
                           inner, "铜管", **COPPER))
    rows += [
        plastic(21, pe_name(80, 11, "1.25"), OUTDOOR, pe("11"),
                **SUPPLY_PLASTIC),
        plastic(22, pe_name(80, 9, "1.6"), OUTDOOR, pe("9", 32),
                **SUPPLY_PLASTIC),
        steel(23, "涂塑复合钢管(聚乙烯涂层,无缝钢管基管Sch40)", FIRE, sch,
              SCHEDULE_OD, SCH40, **COATED),
        steel(24, "涂塑复合钢管(环氧涂层,无缝钢管基管Sch40)", FIRE, sch,
              SCHEDULE_OD, SCH40, **COATED),
        plastic(25, pe_name(100, 17, "1.0"), FIRE, pe("17"), **FIRE_PLASTIC),
        plastic(26, pe_name(100, "13.6", "1.25"), FIRE, pe("13.6"),
                **FIRE_PLASTIC),
        plastic(27, pe_name(100, 11, "1.6"), FIRE, pe("11"), **FIRE_PLASTIC),
        plastic(28, pe_name(100, 9, "2.0"), FIRE, pe("9", 32), **FIRE_PLASTIC),
        plastic(29, pe_name(100, "7.4", "2.5"), FIRE, pe("7.4", 32),
                **FIRE_PLASTIC),
        # Unlined black steel is not a fire-main material for GB 50974 or
        # GB 50084, so it carries no hydrant or sprinkler C; the Darcy tools
        # still get the old-steel roughness to check an existing main.
        steel(30, "焊接钢管(非镀锌)", SUPPLY, w, GBT3091_OD, GBT3091_ORDINARY,
              **BLACK_STEEL),
        steel(31, "涂塑复合钢管(环氧涂层,焊接钢管基管)", FIRE, w, GBT3091_OD,
              GBT3091_ORDINARY, **COATED),
    ]
    o = [inch(v) for v in CPVC_OD_IN]
    wl = [inch(v) for v in CPVC_WALL_IN]
    rows.append(record(32, "氯化聚氯乙烯(PVC-C)消防塑料管 SDR13.5", FIRE, "DN",
                       CPVC_DN, o, wl, [a - 2 * b for a, b in zip(o, wl)],
                       "塑料管", hw_supply=HW_SUPPLY["plastic"],
                       hw_sprinkler=HW_SPRINKLER["cpvc"],
                       hw_hydrant=HW_HYDRANT["plastic"],
                       manning=MANNING["plastic"],
                       roughness=ROUGHNESS["plastic"]))
    rows.append(steel(33, "涂塑复合钢管(环氧涂层,加厚焊接钢管基管)", FIRE, w,
                      GBT3091_OD, GBT3091_HEAVY, **COATED))

    pid = 34
    building_plastics = [
        ("PP-R冷热水塑料管", ["5", "4", "3.2", "2.5", "2"]),
        ("PP-RCT冷热水塑料管", ["5", "4", "3.2", "2.5"]),
        ("PP-B冷水塑料管", ["5", "4", "3.2", "2.5"]),
        ("PE-X冷热水塑料管", ["6.3", "5", "4", "3.2"]),
        ("PE-RT Ⅰ型冷热水塑料管", ["6.3", "5", "4", "3.2"]),
        ("PE-RT Ⅱ型冷热水塑料管", ["6.3", "5", "4", "3.2"]),
        ("PB冷热水塑料管", ["10", "8", "6.3", "5", "4", "3.2"]),
        ("PVC-C冷热水塑料管", ["6.3", "5", "4"]),
    ]
    for name, series_list in building_plastics:
        for series in series_list:
            overrides = PP_S5_OVERRIDES if name.startswith("PP") and \
                series == "5" else None
            rows.append(plastic(pid, f"{name} S{series}", SUPPLY,
                                building(series, overrides), **SUPPLY_PLASTIC))
            pid += 1
    for series in ["20", "16", "12.5", "10", "8", "6.3", "5"]:
        sdr = next(k for k, v in SDR_TO_S.items() if v == series) \
            if series in SDR_TO_S.values() else ""
        label = f"PVC-U给水塑料管 S{series}(SDR{sdr})"
        rows.append(plastic(pid, label, OUTDOOR,
                            plastic_series(MAIN_SIZES, series),
                            **SUPPLY_PLASTIC))
        pid += 1
    for code in ("PAP", "XPAP"):
        layer = "聚乙烯" if code == "PAP" else "交联聚乙烯"
        outside = [D(v) for v in ALUPLAST_OD]
        inner = [D(v) for v in ALUPLAST_ID]
        walls = [(a - b) / 2 for a, b in zip(outside, inner)]
        rows.append(record(pid, f"铝塑复合管({code},{layer}-铝-{layer})塑料管",
                           SUPPLY, "De", ALUPLAST_OD, outside, walls, inner,
                           "复合管", **SUPPLY_PLASTIC))
        pid += 1
    assert pid == 77, pid

    drain_rows = []
    o, wl, inner = od_series(PVCU_DRAIN_DN, PVCU_DRAIN_DN, PVCU_DRAIN_WALL)
    drain_rows.append(record(77, "PVC-U排水塑料管", DRAIN, "De", PVCU_DRAIN_DN,
                             o, wl, inner, "塑料管", **DRAIN_PLASTIC))
    o, wl, inner = od_series(HDPE_DRAIN_DN, HDPE_DRAIN_DN, HDPE_DRAIN_WALL)
    drain_rows.append(record(78, "HDPE排水塑料管", DRAIN, "De", HDPE_DRAIN_DN,
                             o, wl, inner, "塑料管", **DRAIN_PLASTIC))
    o, wl, inner = od_series(CAST_DRAIN_DN, CAST_DRAIN_OD, CAST_DRAIN_WALL)
    drain_rows.append(record(79, "柔性接口机制排水铸铁管(W型)", DRAIN, "DN",
                             CAST_DRAIN_DN, o, wl, inner, "铸铁管",
                             manning=MANNING["iron"]))
    pid = 80
    for stiffness, (sizes, walls) in PVCU_SEWER.items():
        o, wl, inner = od_series(sizes, sizes, walls)
        drain_rows.append(record(pid, f"PVC-U埋地排水塑料管({stiffness})",
                                 "室外排水", "De", sizes, o, wl, inner,
                                 "塑料管", **DRAIN_PLASTIC))
        pid += 1
    # GB/T 19472.1 allows SN2 only from DN500 up.
    drain_rows.append(corrugated(83, "PE双壁波纹管(SN2)", smallest=500))
    pid = 84
    for stiffness in ("SN4", "SN6.3", "SN8", "SN12.5", "SN16"):
        drain_rows.append(corrugated(pid, f"PE双壁波纹管({stiffness})"))
        pid += 1
    for stiffness in ("SN4", "SN8", "SN12.5", "SN16"):
        drain_rows.append(corrugated(pid, f"PP双壁波纹管({stiffness})"))
        pid += 1
    for k_class in (9, 10):
        drain_rows.append(lined_ductile(
            pid, f"污水用球墨铸铁管(K{k_class},内衬水泥砂浆)", "室外排水",
            k_class, 0 if k_class == 9 else 100, **SEWER_IRON))
        pid += 1
    for sdr, mpa in (("26", "0.6"), ("21", "0.8"), ("17", "1.0"),
                     ("13.6", "1.25"), ("11", "1.6")):
        drain_rows.append(plastic(pid, f"PE100压力排水塑料管 SDR{sdr}({mpa}MPa)",
                                  PRESSURE_DRAIN, pe(sdr), **DRAIN_PLASTIC))
        pid += 1
    for series in ("12.5", "10", "8"):
        drain_rows.append(plastic(pid, f"PVC-U压力排水塑料管 S{series}",
                                  PRESSURE_DRAIN,
                                  plastic_series(MAIN_SIZES, series),
                                  **DRAIN_PLASTIC))
        pid += 1
    drain_rows += [
        steel(103, "焊接钢管(非镀锌,压力排水)", PRESSURE_DRAIN, w, GBT3091_OD,
              GBT3091_ORDINARY, **BLACK_STEEL),
        steel(104, "焊接钢管(加厚,非镀锌,压力排水)", PRESSURE_DRAIN, w,
              GBT3091_OD, GBT3091_HEAVY, **BLACK_STEEL),
        steel(105, "无缝钢管(Sch40,压力排水)", PRESSURE_DRAIN, sch, SCHEDULE_OD,
              SCH40, **BLACK_STEEL),
    ]
    for pid, grade in ((106, "Ⅰ"), (107, "Ⅱ"), (108, "Ⅲ")):
        drain_rows.append(concrete(pid, f"钢筋混凝土排水管({grade}级)",
                                   "室外排水"))
    rows += drain_rows

    for pid, grade in ((109, "Ⅰ"), (110, "Ⅱ"), (111, "Ⅲ")):
        rows.append(concrete(pid, f"钢筋混凝土管({grade}级,输水)", OUTDOOR))
    for pid, k_class, smallest in ((112, 8, 250), (113, 10, 100),
                                   (114, 12, 0)):
        rows.append(lined_ductile(pid, f"内衬水泥砂浆球墨铸铁管(K{k_class})",
                                  OUTDOOR, k_class, smallest, **LINED_IRON))
    rows.append(cement_lined_steel(115, "水泥砂浆内衬钢管(STD壁厚)", MAIN_STD))
    rows.append(cement_lined_steel(116, "水泥砂浆内衬钢管(XS壁厚)", MAIN_XS))
    rows.append(lined_ductile(117, "污水用球墨铸铁管(K12,内衬水泥砂浆)",
                              "室外排水", 12, 0, **SEWER_IRON))
    rows.append(steel(118, "无缝钢管(Sch80,压力排水)", PRESSURE_DRAIN, sch,
                      SCHEDULE_OD, SCH80, **BLACK_STEEL))
    rows.sort(key=lambda row: row[0])
    assert [row[0] for row in rows] == list(range(1, 119))
    return rows


def main():
    rows = table()
    target = pathlib.Path(__file__).resolve().parent.parent / "datebase_pipe.json"
    write_or_check(target, rows, "pipe materials")


if __name__ == "__main__":
    main()
