"""The tidy CSV as a data user reads it: pd.read_csv alone, then two days joined on the keys.

Usage: tidy_pandas.py KEBARIO SAMPLES_DIR. Exits 77 (skipped) when pandas is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed")
    sys.exit(77)

KEBARIO, SAMPLES = sys.argv[1], sys.argv[2]
# The columns whose values are texts: the names, the code items, the keys' venue name.
TEXTS = {"場名", "馬名", "騎手名", "調教師名", "調教師所属", "上昇度", "脚質コード", "距離適性コード",
         "矢印コード", "厩舎評価コード", "蹄コード", "重適性コード", "クラスコード", "ブリンカ", "見習い区分",
         "馬具変更情報", "日付", "印", "メモ", "馬コード"}
KEYS = ["日付", "場コード", "レース", "馬番"]
# The horse's code is an identity of eight digits: read as a text, its leading zeros kept.
DTYPES = {"馬コード": str}
# Items 2..55 in groups of at most 17 columns.
GROUPS = [list(range(2, 19)), list(range(19, 36)), list(range(36, 53)), list(range(53, 56))]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, out):
    env = dict(os.environ, XDG_CONFIG_HOME=work, XDG_DATA_HOME=work, QT_QPA_PLATFORM="offscreen")
    with open(out, "wb") as f:
        subprocess.run([KEBARIO] + args, stdout=f, check=True, env=env)
    return out


work = tempfile.mkdtemp()
try:
    # A second day: the sample's files under the next date.
    days = []
    for date in ("261219", "261220"):
        folder = os.path.join(work, date)
        os.makedirs(folder)
        for name in os.listdir(SAMPLES):
            if name.endswith("261219.txt"):
                shutil.copy(os.path.join(SAMPLES, name),
                            os.path.join(folder, name.replace("261219", date)))
        days.append(os.path.join(folder, "KYB%s.txt" % date))

    # The stored column set repeats an item; the tidy header names it once.
    default = pd.read_csv(run(["--table", "--all", "--tidy", days[0]], work + "/default.csv"),
                          dtype=DTYPES)
    check(len(set(default.columns)) == len(default.columns)
          and not any(c.endswith(".1") for c in default.columns), "repeated columns")
    check(list(default.columns[:7]) == ["日付", "場コード", "場名", "レース", "馬番", "馬名", "馬コード"],
          "keys first: %s" % list(default.columns[:7]))
    check((default["馬名"] == default["馬名"].str.strip()).all(), "padded names")
    check((default["馬名"] == "ヨルキング").any(), "a horse found by its name")
    check(default["馬コード"].str.fullmatch(r"\d{8}").all(), "eight-digit codes")
    # Two horses share the name; their codes tell them apart.
    namesakes = default[default["馬名"] == "ヨルキング"]
    check(len(namesakes) == 2 and namesakes["馬コード"].nunique() == 2, "namesakes apart")

    tables = []
    for items in GROUPS:
        columns = ",".join(map(str, items))
        frames = []
        for i, day in enumerate(days):
            path = run(["--table", "--all", "--tidy", "--codes", "--bom", "--columns", columns, day],
                       "%s/t%d_%d.csv" % (work, items[0], i))
            frame = pd.read_csv(path, dtype=DTYPES)
            check(frame.columns[0] == "日付", "the byte order mark is read as such")
            for name in frame.columns:
                numeric = pd.api.types.is_numeric_dtype(frame[name])
                check(numeric != (name in TEXTS), "%s: dtype %s" % (name, frame[name].dtype))
            frames.append(frame)
        both = pd.concat(frames, ignore_index=True)
        check(len(both) == 2 * len(frames[0]) and both["日付"].nunique() == 2, "two days")
        check(not both.duplicated(KEYS).any(), "the keys name each runner once")
        tables.append(both.set_index(KEYS))
    # The groups join into one table of every item, row for row.
    joined = tables[0].drop(columns=["場名", "馬名", "馬コード", "枠番"])
    for other in tables[1:]:
        joined = joined.join(other.drop(columns=["場名", "馬名", "馬コード", "枠番"]), how="inner")
    check(len(joined) == len(tables[0]), "the items join on the keys")

    races = pd.concat([pd.read_csv(run(["--races", "--tidy", d], "%s/r%d.csv" % (work, i)))
                       for i, d in enumerate(days)], ignore_index=True)
    check(pd.api.types.is_integer_dtype(races["距離"]) and races["距離"].gt(0).all(), "distances")
    check(races["発走"].str.fullmatch(r"\d\d:\d\d").all(), "start times")
    runners = tables[0].reset_index().merge(races, on=["日付", "場コード", "レース"], how="left",
                                            validate="many_to_one")
    check(runners["頭数"].notna().all(), "every runner has its race")
    check((runners.groupby(["日付", "場コード", "レース"]).size()
           == runners.groupby(["日付", "場コード", "レース"])["頭数"].first()).all(),
          "runners per race")
    # The texts are NFKC: a filter in ASCII digits finds the races of three-year-olds, and no
    # text or heading keeps a half-width katakana or a full-width letter or digit.
    check(races["条件"].str.startswith("3歳", na=False).any(), "a filter on 3歳")
    wide = r"[\uFF10-\uFF19\uFF21-\uFF3A\uFF41-\uFF5A\uFF61-\uFF9F]"
    check("総合指数(TY)" in joined.columns, "NFKC headings")
    check(not any(pd.Series(list(joined.columns)).str.contains(wide)), "no wide or half-width heading")
    for frame in (joined, races):
        for name in frame.columns:
            if frame[name].dtype == object:
                check(not frame[name].str.contains(wide, na=False).any(), "NFKC texts in " + name)

    odds = pd.read_csv(run(["--odds", "05", "11R", "--tidy", days[0]], work + "/odds.csv"))
    check(pd.api.types.is_float_dtype(odds["オッズ"]), "odds are numbers")
    win = odds[odds["券種"] == "単勝"].drop(columns=["券種", "相手馬番", "場名"])
    withOdds = tables[0].reset_index().merge(win, on=KEYS, validate="one_to_one")
    check(len(withOdds) == len(win) > 0, "the win odds join on the keys")
finally:
    shutil.rmtree(work)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
