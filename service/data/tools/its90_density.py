#!/usr/bin/env python3
"""Writes datebase_ITS_90.json: density of pure water at 101.325 kPa, 0-100 degC.

The densities come from IAPWS-IF97 region 1 (IAPWS R7-97(2012)), evaluated
at p = 0.101325 MPa and T = t + 273.15 K, where t is an ITS-90 temperature
(IF97 is defined on ITS-90).  Only the standard library is used, so anyone
can regenerate the table with `python3 its90_density.py`.

Before writing, the script checks itself twice and stops if either fails:
- the region-1 verification values printed in IF97 (Table 5), which prove
  the coefficients were copied correctly;
- published densities at 101.325 kPa (0, 4, 20 and 100 degC) and the
  Tanaka et al. (2001) formula for 0-40 degC, the reference for the density
  of standard mean ocean water on ITS-90, which IF97 must match within
  0.01 kg/m3 over that range.
"""

import pathlib
import sys

from table_file import write_or_check

R_KJ_PER_KG_K = 0.461526      # specific gas constant of water in IF97
P_STAR_MPA = 16.53            # reducing pressure of region 1
T_STAR_K = 1386.0             # reducing temperature of region 1
ATMOSPHERE_MPA = 0.101325

# (I, J, n) of the region-1 Gibbs free energy, IF97 Table 2.
REGION1 = [
    (0, -2, 0.14632971213167), (0, -1, -0.84548187169114e0),
    (0, 0, -0.37563603672040e1), (0, 1, 0.33855169168385e1),
    (0, 2, -0.95791963387872e0), (0, 3, 0.15772038513228e0),
    (0, 4, -0.16616417199501e-1), (0, 5, 0.81214629983568e-3),
    (1, -9, 0.28319080123804e-3), (1, -7, -0.60706301565874e-3),
    (1, -1, -0.18990068218419e-1), (1, 0, -0.32529748770505e-1),
    (1, 1, -0.21841717175414e-1), (1, 3, -0.52838357969930e-4),
    (2, -3, -0.47184321073267e-3), (2, 0, -0.30001780793026e-3),
    (2, 1, 0.47661393906987e-4), (2, 3, -0.44141845330846e-5),
    (2, 17, -0.72694996297594e-15), (3, -4, -0.31679644845054e-4),
    (3, 0, -0.28270797985312e-5), (3, 6, -0.85205128120103e-9),
    (4, -5, -0.22425281908000e-5), (4, -2, -0.65171222895601e-6),
    (4, 10, -0.14341729937924e-12), (5, -8, -0.40516996860117e-6),
    (8, -11, -0.12734301741641e-8), (8, -6, -0.17424871230634e-9),
    (21, -29, -0.68762131295531e-18), (23, -31, 0.14478307828521e-19),
    (29, -38, 0.26335781662795e-22), (30, -39, -0.11947622640071e-22),
    (31, -40, 0.18228094581404e-23), (32, -41, -0.93537087292458e-25),
]


def if97_specific_volume(temperature_k, pressure_mpa):
    """Specific volume in m3/kg from the pressure derivative of gamma."""
    pi = pressure_mpa / P_STAR_MPA
    tau = T_STAR_K / temperature_k
    gamma_pi = sum(-n * i * (7.1 - pi) ** (i - 1) * (tau - 1.222) ** j
                   for i, j, n in REGION1)
    # R*T/p with R in kJ/(kg K) and p in MPa is in units of 1e-3 m3/kg.
    return R_KJ_PER_KG_K * temperature_k / pressure_mpa * pi * gamma_pi * 1e-3


def density_at(celsius):
    return 1.0 / if97_specific_volume(celsius + 273.15, ATMOSPHERE_MPA)


def tanaka_density(celsius):
    """Tanaka, Girard, Davis, Peuto, Bignell, Metrologia 38 (2001) 301."""
    a1, a2, a3, a4, a5 = -3.983035, 301.797, 522528.9, 69.34881, 999.974950
    return a5 * (1 - (celsius + a1) ** 2 * (celsius + a2)
                 / (a3 * (celsius + a4)))


def check(condition, message):
    if not condition:
        sys.exit("its90_density: " + message)


def verify():
    # IF97 Table 5: region 1 specific volumes (m3/kg).
    for temperature_k, pressure_mpa, volume in (
            (300.0, 3.0, 0.100215168e-2),
            (300.0, 80.0, 0.971180894e-3),
            (500.0, 3.0, 0.120241800e-2)):
        got = if97_specific_volume(temperature_k, pressure_mpa)
        check(abs(got - volume) / volume < 1e-8,
              f"IF97 check at {temperature_k} K, {pressure_mpa} MPa: {got}")
    # Densities published for water at 101.325 kPa (kg/m3).
    for celsius, published in ((0, 999.84), (4, 999.97), (20, 998.21),
                               (100, 958.35)):
        got = density_at(celsius)
        check(abs(got - published) < 0.01,
              f"density at {celsius} degC is {got}, published {published}")
    for celsius in range(0, 41):
        difference = abs(density_at(celsius) - tanaka_density(celsius))
        check(difference < 0.01,
              f"IF97 and Tanaka differ by {difference} at {celsius} degC")


def table():
    # Texts, not JSON numbers: the calculators keep numbers as decimal text,
    # and a binary double would not round-trip the printed digits.
    return [[str(celsius), f"{density_at(celsius):.4f}"]
            for celsius in range(0, 101)]


def main():
    verify()
    rows = table()
    target = pathlib.Path(__file__).resolve().parent.parent / "datebase_ITS_90.json"
    write_or_check(target, rows, "rows")


if __name__ == "__main__":
    main()
