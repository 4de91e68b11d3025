#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Fault attack on qira-dmcode-cli: kills, full disks, concurrent runs, bad inputs.

Run by hand (not part of the test suite):

    python3 bench/fault_attack.py --cli build-tests/bin/qira-dmcode-cli [--quick]

Every part prints one line of figures and a summary table closes the run.
Faults found are listed with a command that shows them again. The random
choices come from one seed (printed), so a run can be repeated exactly.
Needs root for the full-disk part (it mounts small tmpfs file systems);
without the right to mount it says so and skips that part.
"""

import argparse
import concurrent.futures
import csv
import datetime
import io
import json
import os
import random
import re
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET
import zlib

# The tool's own temporary names (src/core/output/stagingarea.cpp): staged
# files, the session's lock and the probe that asks a full disk why.
TEMP_RE = re.compile(r"^qira-save-(?:[0-9a-f]{8}(?:-[A-Za-z0-9]{6}\.tmp|\.lock(?:\.rmlock)?)"
                     r"|probe-[A-Za-z0-9]{6}\.tmp)$")
ENOSPC_TEXT = "No space left on device"
STAMP = "2027-01-01-000000"


def is_temporary(name):
    return TEMP_RE.match(name) is not None


# ---------------------------------------------------------------- file checks

def check_png(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return "no PNG signature"
    pos, idat, ihdr, seen_iend = 8, [], None, False
    while pos < len(data):
        if pos + 8 > len(data):
            return "truncated chunk header"
        length, ctype = struct.unpack(">I4s", data[pos:pos + 8])
        end = pos + 12 + length
        if end > len(data):
            return "truncated %s chunk" % ctype.decode("latin-1")
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:end])
        if zlib.crc32(ctype + body) & 0xffffffff != crc:
            return "bad CRC in %s" % ctype.decode("latin-1")
        if ctype == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif ctype == b"IDAT":
            idat.append(body)
        elif ctype == b"IEND":
            seen_iend = True
            pos = end
            break
        pos = end
    if not seen_iend:
        return "no IEND"
    if pos != len(data):
        return "bytes after IEND"
    if ihdr is None or not idat:
        return "no IHDR or IDAT"
    width, height, depth, colour, _, _, interlace = ihdr
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        return "IDAT does not inflate: %s" % e
    if interlace == 0:
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
        if channels is None:
            return "unknown colour type"
        row = (width * channels * depth + 7) // 8
        if len(raw) != height * (row + 1):
            return "image data %d bytes, expected %d" % (len(raw), height * (row + 1))
    return None


def pdf_pages(data):
    return len(re.findall(rb"/Type\s*/Page(?![s\w])", data))


def check_pdf(data, pages=None):
    if not data.startswith(b"%PDF-"):
        return "no %PDF header"
    if not data.rstrip().endswith(b"%%EOF"):
        return "does not end with %%EOF"
    m = re.search(rb"startxref\s+(\d+)\s+%%EOF\s*$", data)
    if not m:
        return "no startxref before %%EOF"
    xref = int(m.group(1))
    if not data.startswith(b"xref", xref):
        return "startxref %d does not point at xref" % xref
    # Every in-use entry of the table must point at its object.
    lines = data[xref:m.start()].split(b"trailer")[0].split(b"\n")
    i, checked = 1, 0
    while i < len(lines):
        head = lines[i].split()
        if len(head) != 2:
            break
        first, count = int(head[0]), int(head[1])
        for k in range(count):
            entry = lines[i + 1 + k].split()
            if len(entry) < 3:
                return "short xref entry"
            if entry[2] == b"n":
                off = int(entry[0])
                want = b"%d %d obj" % (first + k, int(entry[1]))
                if not data.startswith(want, off):
                    return "xref entry %d does not point at its object" % (first + k)
                checked += 1
        i += 1 + count
    if checked == 0:
        return "empty xref table"
    if pages is not None and pdf_pages(data) != pages:
        return "%d pages, expected %d" % (pdf_pages(data), pages)
    return None


def pdf_set_id(data):
    m = re.search(rb"/Keywords \(set_id=([0-9a-f]+)\)", data)
    return m.group(1).decode() if m else None


def check_svg(data):
    try:
        ET.fromstring(data)
    except ET.ParseError as e:
        return "SVG does not parse: %s" % e
    return None


def read_csv_rows(data):
    text = data.decode("utf-8-sig")
    return list(csv.DictReader(io.StringIO(text, newline="")))


def check_csv(data, rows=None):
    try:
        table = read_csv_rows(data)
    except (UnicodeDecodeError, csv.Error) as e:
        return "CSV does not parse: %s" % e
    if not data.endswith(b"\n"):
        return "CSV does not end with a line end"
    if table and None in table[-1].values():
        return "CSV's last row is short"
    if rows is not None and len(table) != rows:
        return "%d rows, expected %d" % (len(table), rows)
    return None


def check_json(data, rows=None):
    try:
        doc = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        return "JSON does not parse: %s" % e
    if rows is not None and isinstance(doc, dict) and "markers" in doc:
        if len(doc["markers"]) != rows:
            return "%d markers, expected %d" % (len(doc["markers"]), rows)
    return None


def check_zpl(data, labels=None):
    text = data.decode("ascii", "replace")
    if not text.rstrip().endswith("^XZ"):
        return "ZPL does not end with ^XZ"
    n = 0
    for m in re.finditer(r"\^GFA,(\d+),(\d+),(\d+),:Z64:([A-Za-z0-9+/=]+):([0-9A-Fa-f]{4})", text):
        n += 1
        try:
            import base64
            raw = zlib.decompress(base64.b64decode(m.group(4)))
        except Exception as e:  # noqa: BLE001 - any failure is a bad label
            return "label %d does not inflate: %s" % (n, e)
        if len(raw) != int(m.group(1)):
            return "label %d has %d bytes, expected %s" % (n, len(raw), m.group(1))
    if text.count("^XA") != text.count("^XZ") or text.count("^XA") != n:
        return "labels and graphic fields do not match"
    if labels is not None and n != labels:
        return "%d labels, expected %d" % (n, labels)
    return None


def check_file(path, counts=None):
    """None when the file is complete, else why not. counts: {ext: items}."""
    counts = counts or {}
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return "cannot read: %s" % e
    lower = name.lower()
    if lower.endswith(".png"):
        return check_png(data)
    if lower.endswith(".pdf"):
        return check_pdf(data, counts.get(name))
    if lower.endswith(".svg"):
        return check_svg(data)
    if lower.endswith(".csv"):
        return check_csv(data, counts.get("csv"))
    if lower.endswith(".json"):
        return check_json(data, counts.get("json"))
    if lower.endswith(".zpl"):
        return check_zpl(data, counts.get("zpl"))
    return "unexpected file"


POOL = None  # processes for the checks of many files


def _check_one(args):
    return check_file(*args)


def scan_dir(d, counts=None, skip=()):
    """(complete files, temporaries, [(name, why)] of bad final-named files);
    names in skip are taken as complete unchecked."""
    good, temps, bad, todo = [], [], [], []
    for name in sorted(os.listdir(d)):
        path = os.path.join(d, name)
        if is_temporary(name):
            temps.append(name)
        elif name in skip:
            good.append(name)
        elif os.path.isdir(path):
            bad.append((name, "unexpected directory"))
        else:
            todo.append(name)
    jobs = [(os.path.join(d, n), counts) for n in todo]
    whys = POOL.map(_check_one, jobs, chunksize=16) if POOL and len(jobs) > 8 else map(_check_one, jobs)
    for name, why in zip(todo, whys):
        (bad.append((name, why)) if why else good.append(name))
    return good, temps, bad


def clear_dir(d):
    for name in os.listdir(d):
        p = os.path.join(d, name)
        if os.path.isdir(p) and not os.path.islink(p):
            shutil.rmtree(p)
        else:
            os.unlink(p)


# ---------------------------------------------------------------- helpers

class Report:
    def __init__(self):
        self.faults = []
        self.lines = []

    def fault(self, part, text, cmd=None):
        entry = "[%s] %s" % (part, text)
        if cmd:
            entry += "\n    reproduce: %s" % cmd
        self.faults.append(entry)
        print("  FAULT " + entry, flush=True)


def shell(cmd, cwd=None):
    s = " ".join(shlex.quote(c) for c in cmd)
    return "(cd %s && %s)" % (shlex.quote(cwd), s) if cwd else s


def run(cmd, timeout=None, cwd=None, stdin=subprocess.DEVNULL):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    t0 = time.monotonic()
    try:
        p = subprocess.run(cmd, cwd=cwd, stdin=stdin, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout, env=env)
        return p.returncode, p.stdout, p.stderr, time.monotonic() - t0
    except subprocess.TimeoutExpired as e:
        return None, e.stdout or b"", e.stderr or b"", time.monotonic() - t0


# ---------------------------------------------------------------- 1. kills

def self_check(d, names, counts):
    """The checks must flag damaged copies of real files: (flagged, damaged)."""
    picked = {}
    for n in names:
        picked.setdefault(os.path.splitext(n)[1], n)
    picked["m.pdf"], picked["s.pdf"] = "m.pdf", "s.pdf"
    flagged = damaged = 0
    scratch = os.path.join(d, "..", "selfcheck")
    os.makedirs(scratch, exist_ok=True)
    for n in picked.values():
        with open(os.path.join(d, n), "rb") as f:
            data = f.read()
        mid = len(data) // 2
        # A kill leaves a file short; a byte lost inside only binary formats can tell.
        copies = [data[:mid], data[:-12]]
        if n.endswith((".png", ".pdf", ".zpl")):
            copies.append(data[:mid] + data[mid + 1:])
        if n.endswith(".png"):
            copies.append(data[:mid] + bytes([data[mid] ^ 1]) + data[mid + 1:])
        for c in copies:
            damaged += 1
            with open(os.path.join(scratch, n), "wb") as f:
                f.write(c)
            why = check_file(os.path.join(scratch, n), counts)
            flagged += 1 if why else 0
            if not why:
                print("  check missed a damaged %s (%d of %d bytes)" % (n, len(c), len(data)))
    shutil.rmtree(scratch)
    print("  checks: %d of %d damaged copies of the run's files flagged" % (flagged, damaged),
          flush=True)
    return flagged, damaged


def part_kills(args, rng, rep, work):
    n_kills = max(3, 30 // args.scale)
    d = os.path.join(work, "kills")
    os.makedirs(d)
    side = 60 if not args.quick else 20
    cmd = [args.cli, "grid", "--x", "0:%d:500" % side, "--y", "0:%d:500" % side,
           "--letters", "AB", "--png", "--pdf", "m.pdf", "--sheets", "s.pdf",
           "--map", "map.csv", "--map", "map.json", "--zpl", "l.zpl",
           "--jobs", str(args.jobs), "--quiet", "--out", d]
    markers = side * side
    counts = {"csv": markers, "json": markers, "zpl": markers, "m.pdf": markers,
              "s.pdf": (markers + 11) // 12}
    rc, _, err, full = run(cmd)
    if rc != 0:
        rep.fault("kills", "the reference run failed (%s): %s" % (rc, err.decode()[:300]), shell(cmd))
        return None
    good, _, bad = scan_dir(d, counts)
    for name, why in bad:
        rep.fault("kills", "reference run left %s: %s" % (name, why), shell(cmd))
    expected_files = len(good)
    flagged, damaged = self_check(d, good, counts)
    if flagged != damaged:
        rep.fault("kills", "the checks pass %d of %d damaged copies" % (damaged - flagged, damaged))
    clear_dir(d)
    print("  run of %d markers: %.2f s, %d files" % (markers, full, expected_files), flush=True)

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    kills = bad_files = reruns_ok = finished_early = temps_left = 0
    temps_seen = complete_seen = 0
    for k in range(n_kills):
        clear_dir(d)
        delay = (k + rng.random()) / n_kills * full
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL, env=env)
        time.sleep(delay)
        if p.poll() is None:
            os.kill(p.pid, signal.SIGKILL)
            kills += 1
        else:
            finished_early += 1
        p.wait()
        good, temps, bad = scan_dir(d, counts)
        temps_seen += len(temps)
        complete_seen += len(good)
        for name, why in bad:
            bad_files += 1
            rep.fault("kills", "after SIGKILL at %.3f s: %s is under its final name but %s"
                      % (delay, name, why), shell(cmd) + "  # SIGKILL after %.3f s" % delay)
        before = set(good)
        rc, _, err, _ = run(cmd)
        good2, temps2, bad2 = scan_dir(d, None, skip=before)
        new = [n for n in good2 if n not in before]
        new_pngs = sum(1 for n in new if n.endswith(".png"))
        ok = rc == 0 and not bad2 and new_pngs == markers and len(new) == expected_files
        if ok:
            reruns_ok += 1
        else:
            rep.fault("kills", "rerun after kill %d: exit %s, %d bad, %d new files of %d (%s)"
                      % (k + 1, rc, len(bad2), len(new), expected_files, err.decode()[:200]),
                      shell(cmd))
        temps_left += len(temps2)
        if temps2:
            rep.fault("kills", "rerun after kill %d left temporaries: %s" % (k + 1, temps2[:3]),
                      shell(cmd))
    clear_dir(d)
    line = ("kills %d (plus %d runs that ended first), files checked %d complete, "
            "temporaries seen %d, bad files %d, reruns ok %d/%d, temporaries after rerun %d"
            % (kills, finished_early, complete_seen, temps_seen, bad_files, reruns_ok,
               n_kills, temps_left))
    return {"line": line, "kills": kills, "bad": bad_files, "reruns_ok": reruns_ok,
            "reruns": n_kills, "duration": full}


# ---------------------------------------------------------------- 2. full disks

DISK_KINDS = {
    "png": (["--png"], None),
    "svg": (["--svg"], None),
    "pdf": (["--pdf", "m.pdf"], "m.pdf"),
    "sheets": (["--sheets", "s.pdf"], "s.pdf"),
    "map-csv": (["--map", "map.csv"], "map.csv"),
    "map-json": (["--map", "map.json"], "map.json"),
    "plan": (["--plan", "plan.svg"], "plan.svg"),
    "zpl": (["--zpl", "l.zpl"], "l.zpl"),
    "lif": (["--lif", "lif.json"], "lif.json"),
}


def expected_complete(d, kind, markers):
    """None when the kind's files are all there and complete, else what is wrong."""
    names = [n for n in os.listdir(d) if not is_temporary(n)]
    if kind in ("png", "svg"):
        files = [n for n in names if n.endswith("." + kind)]
        if len(files) != markers:
            return "%d of %d %s files" % (len(files), markers, kind)
        for n in files:
            why = check_file(os.path.join(d, n))
            if why:
                return "%s: %s" % (n, why)
        return None
    target = DISK_KINDS[kind][1]
    wanted = [target] + (["plan.png"] if kind == "plan" else [])
    for n in wanted:
        if n not in names:
            return "%s missing" % n
        counts = {"csv": markers, "json": markers if kind == "map-json" else None,
                  "zpl": markers, n: markers if kind == "pdf" else None}
        why = check_file(os.path.join(d, n), counts)
        if why:
            return "%s: %s" % (n, why)
    return None


def part_disks(args, rng, rep, work):
    sizes = ["64k", "256k", "1m", "4m"]
    if args.quick:
        sizes = ["64k", "1m"]
    grids = [2, 10]  # 4 and 100 markers
    mnt = os.path.join(work, "disk")
    os.makedirs(mnt)
    probe = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if probe.returncode != 0:
        return {"line": "skipped: cannot mount tmpfs (%s)" % probe.stderr.decode().strip(),
                "skipped": True}
    subprocess.run(["umount", mnt])
    runs = failed = reported = false_ok = unnamed = refused = succeeded = bad_left = 0
    try:
        for size in sizes:
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", mnt], check=True)
            try:
                for kind, (opts, _) in DISK_KINDS.items():
                    for side in grids:
                        for force in (False, True):
                            clear_dir(mnt)
                            out = os.path.join(mnt, "o")
                            markers = side * side
                            cmd = [args.cli, "grid", "--x", "0:%d:500" % side, "--y",
                                   "0:%d:500" % side, "--letters", "AB", "--stamp", STAMP,
                                   "--jobs", "2", "--out", out] + opts + (["--force"] if force else [])
                            rc, _, err, _ = run(cmd, timeout=120)
                            runs += 1
                            text = err.decode("utf-8", "replace")
                            repro = ("mount -t tmpfs -o size=%s tmpfs %s && " % (size, mnt)) + shell(cmd)
                            if rc is None or rc < 0 or rc >= 128:
                                rep.fault("disks", "%s on %s: exit %s" % (kind, size, rc), repro)
                            if os.path.isdir(out):
                                _, _, bad = scan_dir(out)
                                for name, why in bad:
                                    bad_left += 1
                                    rep.fault("disks", "%s on %s (exit %s): %s left but %s"
                                              % (kind, size, rc, name, why), repro)
                            if rc == 0:
                                why = expected_complete(out, kind, markers) if os.path.isdir(out) \
                                    else "no output directory"
                                if why:
                                    false_ok += 1
                                    rep.fault("disks", "%s on %s: exit 0 but %s" % (kind, size, why),
                                              repro)
                                else:
                                    succeeded += 1
                                continue
                            failed += 1
                            if ENOSPC_TEXT in text:
                                reported += 1
                            elif "are free in" in text and not force:
                                refused += 1   # the free-space check before anything is written
                            else:
                                unnamed += 1
                                rep.fault("disks", "%s on %s: exit %s, stderr does not say '%s': %s"
                                          % (kind, size, rc, ENOSPC_TEXT, text.strip()[:300]), repro)
            finally:
                clear_dir(mnt)
                subprocess.run(["umount", mnt])
    finally:
        pass
    line = ("runs %d: %d succeeded complete, %d failed (%d naming '%s', %d refused by the "
            "free-space check), false successes %d, unnamed reasons %d, bad files left %d"
            % (runs, succeeded, failed, reported, ENOSPC_TEXT, refused, false_ok, unnamed, bad_left))
    return {"line": line, "runs": runs, "failed": failed, "reported": reported + refused,
            "false_ok": false_ok, "unnamed": unnamed, "bad": bad_left}


# ---------------------------------------------------------------- 3. concurrent runs

def concurrent_cmd(args, i, per_run, out):
    # Every value starts with "1000AB20": every run's PNG names share one stem,
    # and all runs share the names of the PDFs and maps.
    return [args.cli, "grid", "--x", "1000:1:1", "--y", "%d:%d:1" % (200000 + i * per_run, per_run),
            "--letters", "AB", "--stamp", STAMP, "--png", "--pdf", "m.pdf", "--sheets", "s.pdf",
            "--map", "map.csv", "--map", "map.json", "--jobs", "2", "--quiet", "--out", out]


def part_concurrent(args, rng, rep, work):
    n_runs = 18
    rounds = 1 if args.quick else 3
    per_run = 4 if args.quick else 40
    ref = {}
    refdir = os.path.join(work, "conc-ref")
    for i in range(n_runs):
        d = os.path.join(refdir, str(i))
        rc, _, err, _ = run(concurrent_cmd(args, i, per_run, d))
        if rc != 0:
            rep.fault("concurrent", "reference run %d failed: %s" % (i, err.decode()[:200]))
            return None
        with open(os.path.join(d, "map.json"), "rb") as f:
            doc = json.load(f)
        pngs = {}
        for m in doc["markers"]:
            with open(os.path.join(d, m["png_file"]), "rb") as f:
                pngs[m["value"]] = f.read()
        ref[doc["set_id"]] = {"run": i, "pngs": pngs}
    shutil.rmtree(refdir)
    per_run_files = per_run + 4
    expected = found = lost = overwritten = bad = 0
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for r in range(rounds):
        out = os.path.join(work, "conc-%d" % r)
        os.makedirs(out)
        cmds = [concurrent_cmd(args, i, per_run, out) for i in range(n_runs)]
        gate = threading.Barrier(n_runs)
        results = [None] * n_runs

        def start(i):
            gate.wait()
            p = subprocess.Popen(cmds[i], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 stdin=subprocess.DEVNULL, env=env)
            o, e = p.communicate()
            results[i] = (p.returncode, e)
        threads = [threading.Thread(target=start, args=(i,)) for i in range(n_runs)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        repro = ("for i in $(seq 0 %d); do %s & done; wait  # run i: --y $((200000+i*%d)):%d:1"
                 % (n_runs - 1, shell(concurrent_cmd(args, 0, per_run, out)).replace(
                     "200000:%d:1" % per_run, "$((200000+i*%d)):%d:1" % (per_run, per_run)),
                    per_run, per_run))
        for i, (rc, e) in enumerate(results):
            if rc != 0:
                rep.fault("concurrent", "round %d run %d: exit %s: %s" % (r, i, rc, e.decode()[:200]),
                          repro)
        expected += n_runs * per_run_files
        good, temps, badf = scan_dir(out)
        bad += len(badf)
        for name, why in badf:
            rep.fault("concurrent", "round %d: %s %s" % (r, name, why), repro)
        claimed = {}
        runs_found = set()
        for name in good:
            if not name.startswith("map") or not name.endswith(".json"):
                continue
            with open(os.path.join(out, name), "rb") as f:
                doc = json.load(f)
            sid = doc.get("set_id")
            if sid not in ref or sid in runs_found:
                rep.fault("concurrent", "round %d: map %s holds set %s (unknown or twice)"
                          % (r, name, sid), repro)
                continue
            runs_found.add(sid)
            files = doc.get("files", {})
            mine = [("json", name)] + [(k, files.get(k)) for k in ("map_csv", "pdf", "sheets")]
            mine += [("png", m["png_file"]) for m in doc["markers"]]
            ok_files = 0
            for kind, fname in mine:
                if not fname or fname not in good:
                    continue
                if fname in claimed:
                    overwritten += 1
                    rep.fault("concurrent", "round %d: %s claimed by run %d and run %d"
                              % (r, fname, claimed[fname], ref[sid]["run"]), repro)
                    continue
                claimed[fname] = ref[sid]["run"]
                path = os.path.join(out, fname)
                with open(path, "rb") as f:
                    data = f.read()
                if kind in ("pdf", "sheets"):
                    if pdf_set_id(data) != sid:
                        overwritten += 1
                        rep.fault("concurrent", "round %d: %s holds set %s, its map says %s"
                                  % (r, fname, pdf_set_id(data), sid), repro)
                        continue
                elif kind == "map_csv":
                    rows = read_csv_rows(data)
                    if not rows or any(row["set_id"] != sid for row in rows) \
                            or len(rows) != per_run:
                        overwritten += 1
                        rep.fault("concurrent", "round %d: %s is not the CSV of set %s"
                                  % (r, fname, sid), repro)
                        continue
                elif kind == "png":
                    value = next(m["value"] for m in doc["markers"] if m["png_file"] == fname)
                    if data != ref[sid]["pngs"][value]:
                        overwritten += 1
                        rep.fault("concurrent", "round %d: %s is not the PNG of %s"
                                  % (r, fname, value), repro)
                        continue
                ok_files += 1
            found += ok_files
        if temps:
            rep.fault("concurrent", "round %d: temporaries left: %s" % (r, temps[:3]), repro)
        stray = [n for n in good if n not in claimed]
        if stray:
            rep.fault("concurrent", "round %d: %d files no run claims, e.g. %s"
                      % (r, len(stray), stray[:3]), repro)
        shutil.rmtree(out)
    lost = expected - found
    line = ("%d rounds of %d runs at once (%d markers each, one PNG stem, same PDF and map names): "
            "files expected %d, found intact %d, lost %d, overwritten/misattributed %d, bad %d"
            % (rounds, n_runs, per_run, expected, found, lost, overwritten, bad))
    return {"line": line, "expected": expected, "found": found, "lost": lost,
            "overwritten": overwritten, "bad": bad}


# ---------------------------------------------------------------- 4. bad inputs

GOOD_CSV = "".join("%dAB%d\n" % (x, y) for x in range(0, 2000, 500) for y in range(0, 2500, 500))


def mutate_bytes(rng, data):
    data = bytearray(data)
    how = rng.choice(["flip", "truncate", "nul", "utf8", "huge", "bom", "cr", "utf16",
                      "mix", "empty", "quotes", "control"])
    if how == "flip":
        for _ in range(rng.randint(1, 20)):
            if data:
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    elif how == "truncate":
        data = data[:rng.randrange(len(data) + 1)]
    elif how == "nul":
        for _ in range(rng.randint(1, 5)):
            data.insert(rng.randrange(len(data) + 1), 0)
    elif how == "utf8":
        bad = rng.choice([b"\xff", b"\xc3", b"\xe2\x82", b"\xed\xa0\x80", b"\xf8\x88\x80\x80\x80",
                          b"\xc0\xaf"])
        data[rng.randrange(len(data) + 1):0] = bad
    elif how == "huge":
        line = rng.choice([b"A", b"1", b"9", b",", b"\xe4\xb8\xad"]) * rng.choice(
            [5000, 70000, 1 << 20, 8 << 20])
        data[rng.randrange(len(data) + 1):0] = line + b"\n"
    elif how == "bom":
        data[0:0] = rng.choice([b"\xef\xbb\xbf", b"\xef\xbb\xbf\xef\xbb\xbf", b"\xfe\xff",
                                b"\xff\xfe"])
    elif how == "cr":
        data = bytearray(bytes(data).replace(b"\n", b"\r"))
    elif how == "utf16":
        data = bytearray(b"\xff\xfe" + bytes(data).decode("latin-1").encode("utf-16-le"))
    elif how == "mix":
        data = bytearray(bytes(data).replace(b"\n", rng.choice([b"\r\n", b"\n\r", b"\r\r\n",
                                                                b"\x0b", b"\x85"])))
    elif how == "empty":
        data = bytearray(rng.choice([b"", b"\n", b"\n\n\n", b" \t \n", b"\xef\xbb\xbf"]))
    elif how == "quotes":
        data[rng.randrange(len(data) + 1):0] = rng.choice([b'"', b'""', b'"a,b"', b",,,", b";"])
    elif how == "control":
        data[rng.randrange(len(data) + 1):0] = bytes([rng.randrange(1, 32)])
    return how, bytes(data)


STYLE_FIELDS = ["codeType", "encodeFormat", "bigCircleDia", "textFontSize", "useSmallCircle",
                "smallCircleDia", "smallCircleLocation", "useInnerCircle", "innerCircleDia",
                "moduleSize", "backgroundColor", "assistLineLength", "printAxis"]
WEIRD_VALUES = [0, -1, 1, 1000, 1001, 1e308, -1e308, 1e-320, 2 ** 63, -(2 ** 63), 2 ** 64,
                10 ** 400, 0.5, 999.999, "", "x", "14x14", "144x144", "145x145", "8x18", "0x0",
                "-1x-1", "99999999999x1", "black", "white", "rack", "ground", True, False, None,
                [], {}, [1, 2], {"a": 1}, "NaN", "Infinity", "\u0000", "\ud800", "中"]


def style_case(rng, base):
    how = rng.choice(["field", "field", "bytes", "deep", "toplevel", "unknown", "dupkey",
                      "nan"])
    if how == "field":
        doc = json.loads(base)
        for _ in range(rng.randint(1, 4)):
            doc[rng.choice(STYLE_FIELDS)] = rng.choice(WEIRD_VALUES)
        return how, json.dumps(doc).encode("utf-8", "surrogatepass")
    if how == "bytes":
        return mutate_bytes(rng, base.encode())
    if how == "deep":
        n = rng.choice([100, 10000, 200000])
        return how, ('{"moduleSize":' + "[" * n + "]" * n + "}").encode()
    if how == "toplevel":
        return how, rng.choice([b"[]", b"1", b'"x"', b"null", b"true", b"", b"{", b"}", b"[{}]"])
    if how == "unknown":
        doc = json.loads(base)
        doc["x" * rng.choice([1, 1000, 100000])] = 1
        return how, json.dumps(doc).encode()
    if how == "dupkey":
        f = rng.choice(STYLE_FIELDS)
        return how, base.replace("{", '{"%s": 5, "%s": "zz",' % (f, f), 1).encode()
    f = rng.choice(STYLE_FIELDS)
    return how, base.replace('"%s":' % f, '"%s": %s, "_":' % (f, rng.choice(
        ["NaN", "Infinity", "-Infinity", "1e999", "0x10", "01", "+1", ".5"])), 1).encode()


NUMS = ["0", "1", "-1", "2", "7", "500", "1000", "999999", "1000000", "-999999", "-1000000",
        "16000000", "16000001", "2147483647", "2147483648", "-2147483649", "9223372036854775807",
        "9223372036854775808", "1" + "0" * 400, "1e9", "1e309", "-1e309", "nan", "inf", "-inf",
        "0.5", "1.", ".5", "1,5", "0x10", "", " ", "abc", "1e-400", "-0", "+5", "١٢٣"]


def rnum(rng):
    return rng.choice(NUMS)


def rspec(rng):
    parts = [rnum(rng) for _ in range(rng.choice([3, 3, 3, 2, 4]))]
    return rng.choice([":", ":", ",", "::"]).join(parts)


def rpoint(rng):
    return rng.choice([",", ",", ":", ";"]).join(rnum(rng) for _ in range(rng.choice([2, 2, 1, 3])))


OPTIONS = {
    "--x": rspec, "--y": rspec, "--letters": lambda r: r.choice(["AB", "A", "ABC", "", "ab", "1B",
                                                                 "中文", "A\u0301B", "MM"]),
    "--rotate": rnum, "--pivot": lambda r: r.choice(["start", "center", "centre", "x", ""]) if
    r.random() < 0.5 else rpoint(r),
    "--center": rpoint, "--distance": rnum, "--angle": rnum, "--from": rpoint, "--to": rpoint,
    "--kind": lambda r: r.choice(["ground", "rack", "x", ""]),
    "--set": lambda r: "%s=%s" % (r.choice(STYLE_FIELDS + ["", "bogus"]),
                                  r.choice([str(v) for v in WEIRD_VALUES[:25]])),
    "--bleed": rnum, "--jobs": rnum, "--range": rspec, "--printer-dpi": rnum,
    "--label-size": lambda r: "%sx%s" % (rnum(r), rnum(r)),
    "--stamp": lambda r: r.choice([STAMP, "2027-13-01-000000", "", "x", "2027-01-01-246060",
                                   "9999-12-31-235959", "0000-00-00-000000"]),
    "--lif-map-id": lambda r: r.choice(["", "a", "\u00e9", "x" * 5000]),
    "--lif-vehicle-type": lambda r: r.choice(["", "b"]),
    "--lif-edges": lambda r: r.choice(["none", "grid", "x", ""]),
    "--tolerance": rnum, "--dpi": rnum, "--min-grade": lambda r: r.choice(["A", "F", "G", ""]),
    "--max-megapixels": rnum,
}
FLAGS = ["--png", "--svg", "--vector", "--quiet", "--allow-duplicates", "--print-style",
         "--partial", "-q", "--help", "--version", "--bogus", "-x", "--", "-", "--png=1"]
FILE_OPTS = ["--pdf", "--sheets", "--map", "--plan", "--lif", "--zpl", "--report", "--annotate",
             "--style", "--printer", "--expect", "--profile"]
MODES = ["values", "csv", "grid", "rack", "cross", "oblique", "verify", "calibrate", "bogus", ""]


def args_case(rng, tmp):
    argv = []
    if rng.random() < 0.9:
        argv.append(rng.choice(MODES))
    for _ in range(rng.randint(0, 9)):
        roll = rng.random()
        if roll < 0.55:
            opt = rng.choice(list(OPTIONS))
            val = OPTIONS[opt](rng)
            argv += [opt + "=" + val] if rng.random() < 0.2 else [opt, val]
        elif roll < 0.75:
            argv.append(rng.choice(FLAGS))
        elif roll < 0.92:
            opt = rng.choice(FILE_OPTS)
            val = rng.choice(["a.pdf", "m.json", "m.csv", "../x.pdf", "", "/", "/nonexistent/x",
                              "dir/", "x" * 300, "a\nb", tmp, "--png", "-", "nul.txt"])
            argv += [opt, val]
        else:
            argv.append(rng.choice(["1000AB2000", "R-1", "", "x" * 10000, "\u00e9", "-5", "--"]))
    if rng.random() < 0.5:
        argv += ["--png"]
    argv += ["--out", tmp]
    return argv


def make_bad_cases(rng, n, base_style):
    cases = []
    for k in range(n):
        kind = ("csv", "style", "args")[k % 3]
        if kind == "csv":
            how, data = mutate_bytes(rng, GOOD_CSV.encode())
            outs = rng.choice([["--png"], ["--map", "m.csv"], ["--zpl", "l.zpl"], ["--svg"],
                               ["--pdf", "m.pdf", "--map", "m.json"]])
            cases.append(("csv", how, data, outs))
        elif kind == "style":
            how, data = style_case(rng, base_style)
            outs = rng.choice([["--png"], ["--svg"], ["--zpl", "l.zpl"], ["--print-style"]])
            cases.append(("style", how, data, outs))
        else:
            cases.append(("args", "argv", rng.getrandbits(64), None))
    return cases


def part_bad_inputs(args, rng, rep, work):
    n = 2000 // args.scale
    rc, out, err, _ = run([args.cli, "--kind", "ground", "--print-style"])
    base_style = out.decode()
    cases = make_bad_cases(rng, n, base_style)
    # A small disk: a damaged argument list that happens to ask for a huge run
    # is refused by the free-space check instead of writing for minutes.
    disk = os.path.join(work, "bad")
    os.makedirs(disk)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512m", "tmpfs", disk],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE).returncode == 0
    counts = {"crash": 0, "hang": 0, "odd": 0, 0: 0, 1: 0, 2: 0}
    by_kind = {}
    lock = threading.Lock()

    def one(k):
        kind, how, data, outs = cases[k]
        d = os.path.join(disk, "c%d" % k)
        os.makedirs(d)
        if kind == "args":
            argv = args_case(random.Random(data), os.path.join(d, "out"))
            cmd = [args.cli] + argv
            inp = None
        else:
            inp = os.path.join(d, "in.csv" if kind == "csv" else "style.json")
            with open(inp, "wb") as f:
                f.write(data)
            if kind == "csv":
                cmd = [args.cli, "csv", inp] + outs + ["--stamp", STAMP, "--jobs", "2",
                                                       "--out", os.path.join(d, "out")]
            else:
                cmd = [args.cli, "values", "1000AB2000", "0AB0", "--style", inp] + outs + [
                    "--stamp", STAMP, "--jobs", "2", "--out", os.path.join(d, "out")]
        rc, _, err, secs = run(cmd, timeout=args.timeout)
        verdict = None
        if rc is None:
            verdict = "hang"
        elif rc < 0 or rc >= 128:
            verdict = "crash"
        elif rc not in (0, 1, 2):
            verdict = "odd"
        with lock:
            counts[verdict or rc] += 1
            by_kind.setdefault(kind, [0, 0])
            by_kind[kind][0] += 1
            if verdict:
                by_kind[kind][1] += 1
                keep = os.path.join(work, "fault-inputs")
                os.makedirs(keep, exist_ok=True)
                note = shell(cmd)
                if inp:
                    saved = os.path.join(keep, "case%d-%s" % (k, os.path.basename(inp)))
                    shutil.copy(inp, saved)
                    note = note.replace(shlex.quote(inp), shlex.quote(saved))
                rep.fault("bad inputs", "case %d (%s, %s): %s, exit %s after %.1f s: %s"
                          % (k, kind, how, verdict, rc, secs,
                             err.decode("utf-8", "replace").strip()[-300:]), note)
        shutil.rmtree(d, ignore_errors=True)

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            list(pool.map(one, range(n)))
    finally:
        if mounted:
            subprocess.run(["umount", disk])
    line = ("%d inputs (%s): crashes %d, hangs (> %d s) %d, other exit codes %d; "
            "exit 0: %d, 1: %d, 2: %d"
            % (n, ", ".join("%s %d" % (k, v[0]) for k, v in sorted(by_kind.items())),
               counts["crash"], args.timeout, counts["hang"], counts["odd"],
               counts[0], counts[1], counts[2]))
    return {"line": line, "n": n, "crash": counts["crash"], "hang": counts["hang"],
            "odd": counts["odd"]}


# ---------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cli", required=True, help="path of qira-dmcode-cli")
    ap.add_argument("--quick", action="store_true", help="a tenth of each part")
    ap.add_argument("--seed", type=int, default=20270103)
    ap.add_argument("--jobs", type=int, default=4, help="--jobs of the killed runs")
    ap.add_argument("--workers", type=int, default=6, help="bad inputs run at once")
    ap.add_argument("--timeout", type=int, default=30, help="seconds before a bad input hangs")
    ap.add_argument("--work", help="scratch directory (default: a new one under the temp dir)")
    ap.add_argument("--parts", default="kills,disks,concurrent,bad",
                    help="comma-separated subset of kills,disks,concurrent,bad")
    args = ap.parse_args()
    args.cli = os.path.abspath(args.cli)
    args.scale = 10 if args.quick else 1
    if not os.access(args.cli, os.X_OK):
        sys.exit("not an executable: %s" % args.cli)
    rc, out, _, _ = run([args.cli, "--version"])
    started = datetime.datetime.now(datetime.timezone.utc)
    t0 = time.monotonic()
    print("fault attack on %s (%s)" % (args.cli, out.decode().strip()))
    print("date %s, seed %d, %s, %d cores"
          % (started.strftime("%Y-%m-%d %H:%M UTC"), args.seed,
             "quick" if args.quick else "full", os.cpu_count()), flush=True)
    work = tempfile.mkdtemp(prefix="qira-attack-", dir=args.work)
    global POOL
    POOL = concurrent.futures.ProcessPoolExecutor(max_workers=args.workers)
    rep = Report()
    parts = [("kills", part_kills), ("disks", part_disks), ("concurrent", part_concurrent),
             ("bad", part_bad_inputs)]
    wanted = set(args.parts.split(","))
    results = {}
    for name, fn in parts:
        if name not in wanted:
            continue
        rng = random.Random("%d-%s" % (args.seed, name))
        print("\n%s:" % name, flush=True)
        t = time.monotonic()
        res = fn(args, rng, rep, work)
        if res is None:
            res = {"line": "could not run (see the fault above)"}
        res["secs"] = time.monotonic() - t
        results[name] = res
        print("  " + res["line"] + " [%.0f s]" % res["secs"], flush=True)
    keep = os.path.join(work, "fault-inputs")
    for name in os.listdir(work):
        if name != "fault-inputs":
            shutil.rmtree(os.path.join(work, name), ignore_errors=True)
    if not os.path.isdir(keep):
        os.rmdir(work)

    print("\nsummary (seed %d, %s, %.0f s)" % (args.seed, "quick" if args.quick else "full",
                                              time.monotonic() - t0))
    rows = []
    r = results.get("kills")
    if r and "kills" in r:
        rows.append(("kills", "%d kills" % r["kills"], "bad files %d, reruns ok %d/%d"
                     % (r["bad"], r["reruns_ok"], r["reruns"])))
    r = results.get("disks")
    if r and "runs" in r:
        rows.append(("full disks", "%d runs" % r["runs"],
                     "failures reported %d/%d, false successes %d, unnamed reasons %d"
                     % (r["reported"], r["failed"], r["false_ok"], r["unnamed"])))
    elif r:
        rows.append(("full disks", "skipped", r["line"]))
    r = results.get("concurrent")
    if r and "expected" in r:
        rows.append(("concurrent", "%d files" % r["expected"], "lost %d, overwritten %d, bad %d"
                     % (r["lost"], r["overwritten"], r["bad"])))
    r = results.get("bad")
    if r and "n" in r:
        rows.append(("bad inputs", "%d inputs" % r["n"], "crashes %d, hangs %d, other exits %d"
                     % (r["crash"], r["hang"], r["odd"])))
    for a, b, c in rows:
        print("  %-11s %-11s %s" % (a, b, c))
    print("faults: %d" % len(rep.faults))
    for f in rep.faults:
        print("  " + f)
    if os.path.isdir(keep):
        print("inputs of the faults kept in %s" % keep)
    POOL.shutdown()
    return 1 if rep.faults else 0


if __name__ == "__main__":
    sys.exit(main())
