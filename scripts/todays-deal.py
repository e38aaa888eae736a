#!/usr/bin/env python3
"""The numbers behind today's deal and the winnable deals, worked out from the
rules the README writes down, by a program of its own (not the game's code), so
that the game's tests can check the game against it.

    scripts/todays-deal.py 2026-12-15 2000-02-29 ...   the first number of each date
    scripts/todays-deal.py --seed S [--count K]        the first K candidates drawn from state S

The game then takes numbers from the first one on (after 2147483647 comes 1),
or draws candidates, until the solver wins one within 1 000 000 positions: that
part needs the solver and is not done here.
"""
import argparse
import datetime

MASK = (1 << 64) - 1
GAMMA = 0x9E3779B97F4A7C15
LAST_DEAL = 2147483647


def draw(state):
    """One draw of the deals' generator: returns (new state, answer)."""
    state = (state + GAMMA) & MASK
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    z = z ^ (z >> 31)
    return state, z


def deal_number(answer):
    return answer % LAST_DEAL + 1


def day_number(date):
    """Days from 2000-01-01 (day 0) on the Gregorian calendar; negative before it."""
    return date.toordinal() - datetime.date(2000, 1, 1).toordinal()


def first_number(date):
    _, answer = draw(day_number(date) & MASK)
    return deal_number(answer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dates", nargs="*")
    parser.add_argument("--seed", type=lambda s: int(s, 0))
    parser.add_argument("--count", type=int, default=10)
    args = parser.parse_args()
    for text in args.dates:
        date = datetime.date.fromisoformat(text)
        print(f"{text} day {day_number(date)} first {first_number(date)}")
    if args.seed is not None:
        state = args.seed & MASK
        for _ in range(args.count):
            state, answer = draw(state)
            print(f"candidate {deal_number(answer)} state-after {state:#018x}")


if __name__ == "__main__":
    main()
