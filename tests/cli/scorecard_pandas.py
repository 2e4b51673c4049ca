"""The scorecard held against pandas: the same table by mark, by the rank of IDM and on turf
alone, worked out from the tidy CSV of two days and a CSV of marks and results, to the decimal;
first as scorecard_check computes it over a store in memory, then as `kebario --scorecard`
writes it after --import-marks and --import-results.

Usage: scorecard_pandas.py KEBARIO SCORECARD_CHECK SAMPLES_DIR. Exits 77 (skipped) when pandas
is missing."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed")
    sys.exit(77)

KEBARIO, CHECK, SAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
KEYS = ["日付", "場コード", "レース", "馬番"]
RACE = ["日付", "場コード", "レース"]
MARKS = ["◎", "○", "▲", "△", "☆", "注", "×"]

failures = []


def run(args, env, check=True):
    return subprocess.run(args, capture_output=True, env=env, check=check)


def percent(amount, runs):
    """amount / runs to one decimal, rounded half up, as the scorecard writes it."""
    if runs == 0:
        return ""
    return str((Decimal(int(amount)) / Decimal(int(runs))).quantize(Decimal("0.1"), ROUND_HALF_UP))


def scorecard(frame, group_of, groups):
    """The expected tidy CSV of the runners in `frame` (one row a runner, with its result)."""
    frame = frame[frame["着順"].notna() & ~frame["着順"].isin(["取消", "除外"])].copy()
    frame["区分"] = group_of(frame)
    finish = pd.to_numeric(frame["着順"], errors="coerce")
    lines = ["区分,出走数,1着,2着,3着,勝率,連対率,複勝率,単勝回収率,複勝回収率,レース数,注記"]
    for group in groups:
        mine = frame["区分"] == group
        runs = int(mine.sum())
        first, second, third = ((finish[mine] == n).sum() for n in (1, 2, 3))
        win = frame.loc[mine, "単勝"].fillna(0).sum()
        place = frame.loc[mine, "複勝"].fillna(0).sum()
        races = frame.loc[mine, RACE].drop_duplicates().shape[0]
        note = "出走なし" if runs == 0 else "30走未満" if runs < 30 else ""
        lines.append(",".join(str(x) for x in [
            group, runs, first, second, third,
            percent(100 * first, runs), percent(100 * (first + second), runs),
            percent(100 * (first + second + third), runs), percent(win, runs),
            percent(place, runs), races, note]))
    return "\n".join(lines) + "\n"


work = tempfile.mkdtemp()
try:
    env = dict(os.environ, XDG_CONFIG_HOME=work + "/config", XDG_DATA_HOME=work + "/data",
               XDG_CACHE_HOME=work + "/cache", QT_QPA_PLATFORM="offscreen")
    folders, days = [], []
    for date in ("261219", "261220"):
        folder = os.path.join(work, date)
        os.makedirs(folder)
        for name in os.listdir(SAMPLES):
            if name.endswith("261219.txt"):
                shutil.copy(os.path.join(SAMPLES, name),
                            os.path.join(folder, name.replace("261219", date)))
        folders.append(folder)
        days.append(os.path.join(folder, "KYB%s.txt" % date))
    index = work + "/index.sqlite"
    run([KEBARIO, "--export-db", index] + folders, env)

    tables, races = [], []
    for day in days:
        path = day + ".csv"
        with open(path, "wb") as f:
            f.write(run([KEBARIO, "--table", "--all", "--tidy", "--columns", "0,1,5", day], env).stdout)
        tables.append(pd.read_csv(path, dtype={"馬コード": str}))
        path = day + ".races.csv"
        with open(path, "wb") as f:
            f.write(run([KEBARIO, "--races", "--tidy", day], env).stdout)
        races.append(pd.read_csv(path))
    runners = pd.concat(tables, ignore_index=True)
    runners = runners.merge(pd.concat(races, ignore_index=True)[RACE + ["コース"]], on=RACE,
                            how="left", validate="many_to_one")

    # The fan's marks and the results, made up once with a fixed seed: scratched, excluded,
    # pulled-up and disqualified runners, dead heats for the win, runners without a result,
    # and a mark given rarely enough to be flagged.
    rng = random.Random(1219)
    rows = []
    for _, race in runners.groupby(RACE, sort=True):
        horses = list(race["馬番"])
        marks = {}
        free = horses[:]
        rng.shuffle(free)
        for mark in MARKS:
            if free and rng.random() < (0.3 if mark == "☆" else 0.8):
                marks[free.pop()] = mark
        status = {}
        for h in horses:
            r = rng.random()
            status[h] = ("取消" if r < 0.03 else "除外" if r < 0.05 else "中止" if r < 0.07
                         else "失格" if r < 0.08 else None if r < 0.11 else "")
        placed = [h for h in horses if status[h] == ""]
        rng.shuffle(placed)
        finishes = list(range(1, len(placed) + 1))
        if len(placed) >= 3 and rng.random() < 0.15:
            finishes[1] = 1  # a dead heat for the win
        places = 3 if len(placed) >= 8 else 2
        key = race.iloc[0]
        for h in horses:
            win = place = ""
            if status[h] == "":
                finish = finishes[placed.index(h)]
                status[h] = str(finish)
                if finish == 1:
                    win = str(rng.randrange(110, 5000, 10))
                if finish <= places:
                    place = str(rng.randrange(100, 1500, 10))
            elif status[h] is None:
                status[h] = ""
            rows.append([key["日付"], int(key["場コード"]), int(key["レース"]), int(h), marks.get(h, ""),
                         status[h], win, place])
    store = work + "/store.csv"
    with open(store, "w", encoding="utf-8") as f:
        f.write("日付,場コード,レース,馬番,印,着順,単勝,複勝\n")
        for row in rows:
            f.write(",".join(str(x) for x in row) + "\n")
    notes = pd.read_csv(store, dtype={"印": str, "着順": str})
    frame = runners.merge(notes, on=KEYS, how="left", validate="one_to_one")
    # The rank within the race: the highest first, ties sharing the better rank.
    frame["順位"] = frame.groupby(RACE)["IDM(KYA)"].rank(method="min", ascending=False)

    def by_mark(f):
        return f["印"].fillna("無印")

    def by_rank(f):
        return f["順位"].map(lambda r: "なし" if pd.isna(r) else "6-" if r >= 6 else str(int(r)))

    ranks = ["1", "2", "3", "4", "5", "6-", "なし"]
    turf = frame[frame["コース"].str.split("/").str[0] == "芝"]
    cases = [("mark", [], frame, by_mark, MARKS + ["無印"]),
             ("rank:IDM(KYA)", [], frame, by_rank, ranks),
             ("mark", ["芝"], turf, by_mark, MARKS + ["無印"])]
    for kind, surface, subset, group_of, groups in cases:
        expected = scorecard(subset, group_of, groups)
        got = run([CHECK, index, store, kind] + surface, env).stdout.decode("utf-8")
        if got != expected:
            failures.append("%s %s:\nexpected\n%s\ngot\n%s" % (kind, surface, expected, got))
        # Some runners have results the day was scored without; every group's rows add up.
        if sum(int(line.split(",")[1]) for line in got.splitlines()[1:]) == 0:
            failures.append("%s %s: no runs" % (kind, surface))

    # The command itself, on a store without results: the two days are named, exit status 1.
    command = run([KEBARIO, "--scorecard", index], env, check=False)
    err = command.stderr.decode("utf-8")
    if command.returncode != 1 or "2026-12-19 – 2026-12-20 (2 日)" not in err:
        failures.append("--scorecard without results: %d %s" % (command.returncode, err))

    # Then the marks and results brought into the user's store by their imports, and the
    # command's own tidy output held to the same tables.
    marked = frame[frame["印"].notna()]
    with open(work + "/marks.csv", "w", encoding="utf-8") as f:
        f.write("日付,開催場所,レース番号,馬番,馬名,印,メモ\n")
        for _, r in marked.iterrows():
            f.write("%s,%02d,%02dR,%d,%s,%s,\n" % (r["日付"], r["場コード"], r["レース"], r["馬番"],
                                                 r["馬名"], r["印"]))
    with open(work + "/results.csv", "w", encoding="utf-8") as f:
        f.write("日付,場,R,馬番,着順,単勝,複勝\n")
        for row in rows:
            if row[5]:
                f.write("%s,%02d,%d,%d,%s,%s,%s\n" % tuple(row[:4] + row[5:]))
    run([KEBARIO, "--import-marks", work + "/marks.csv"], env)
    run([KEBARIO, "--import-results", work + "/results.csv"] + folders, env)
    for kind, surface, subset, group_of, groups in cases:
        expected = scorecard(subset, group_of, groups)
        words = ["--by", kind] + (["--surface"] + surface if surface else [])
        command = run([KEBARIO, "--scorecard", "--tidy"] + words + [index], env, check=False)
        got = command.stdout.decode("utf-8")
        if command.returncode != 0 or got != expected:
            failures.append("--scorecard %s: %d\nexpected\n%s\ngot\n%s\n%s" % (
                " ".join(words), command.returncode, expected, got, command.stderr.decode()))
    # The display form: the same with percent signs.
    display = run([KEBARIO, "--scorecard", index], env).stdout.decode("utf-8").splitlines()
    if not display[1].startswith("◎,") or display[1].split(",")[5][-1:] != "%":
        failures.append("display form: %s" % display[1])
finally:
    shutil.rmtree(work)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
