#!/usr/bin/env python3
"""tavoli-smsd as its systemd unit runs it, without systemd (none runs in a container): the
unit's ExecStart, credential and state directory spelled out as systemd would, a
NOTIFY_SOCKET and WATCHDOG_USEC of our own, the package's own simulated phone.

Checks: the program ExecStart names is the one the package installs; READY=1 comes once the
service is up and WATCHDOG=1 keeps coming at least every half of the watchdog interval; the
database lands in the state directory; the journal gets priority prefixes; SIGTERM says
STOPPING=1 and ends the service with status 0, its status row "stopped".

Usage: unit_contract.py UNIT USR_ROOT WORK_DIR
"""
import json
import os
import shlex
import signal
import socket
import subprocess
import sys
import time

unit_path, usr, work = sys.argv[1:4]


def fail(what):
    print("FAIL: unit contract: " + what, file=sys.stderr)
    sys.exit(1)


service = {}
section = None
for raw in open(unit_path, encoding="utf-8"):
    line = raw.strip()
    if not line or line.startswith("#"):
        continue
    if line.startswith("["):
        section = line
        continue
    key, _, value = line.partition("=")
    if section == "[Service]":
        service.setdefault(key, []).append(value)


def one(key):
    values = service.get(key)
    if not values:
        fail(key + "= is missing")
    return values[-1]


if one("Type") != "notify":
    fail("Type is not notify")
exec_start = shlex.split(one("ExecStart"))
if exec_start[0] != "/usr/bin/tavoli-smsd":
    fail("ExecStart runs " + exec_start[0])
program = os.path.join(usr, "bin", "tavoli-smsd")
if not os.access(program, os.X_OK):
    fail("the package has no " + exec_start[0])
name, _, source = one("LoadCredential").partition(":")
if source != "/etc/tavoli/smsd.conf":
    fail("the credential comes from " + source)
watchdog_usec = 1_000_000  # what the test asks for; the unit's own value is checked below
if int(one("WatchdogSec")) < 10:
    fail("WatchdogSec shorter than the longest wait for the phone")
state_directory = one("StateDirectory")

# What systemd prepares: the credential as a copy only the service reads, the state folder.
credentials = os.path.join(work, "credentials")
state = os.path.join(work, "state")
os.makedirs(credentials, exist_ok=True)
os.makedirs(os.path.join(state, state_directory), exist_ok=True)

phone = subprocess.Popen([os.path.join(usr, "bin", "tavoli-phonesim")], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True)
device = phone.stdout.readline().strip()
if not device:
    fail("tavoli-phonesim gave no device")
conf = os.path.join(credentials, name)
with open(conf, "w", encoding="utf-8") as out:
    out.write(f"device = {device}\nspeed = 115200\nname = unit\npoll_interval = 1\n")
os.chmod(conf, 0o400)


def expand(text):
    return text.replace("%d", credentials).replace("%S", state)


env = {k: v for k, v in os.environ.items() if k not in ("XDG_STATE_HOME", "HOME")}
for assignment in service.get("Environment", []):
    for item in shlex.split(assignment):
        key, _, value = item.partition("=")
        env[key] = expand(value)
notify_path = os.path.join(work, "notify")
listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
listener.bind(notify_path)
env["NOTIFY_SOCKET"] = notify_path
env["INVOCATION_ID"] = "0123456789abcdef0123456789abcdef"
env["WATCHDOG_USEC"] = str(watchdog_usec)
argv = [program] + [expand(a) for a in exec_start[1:]]
journal = open(os.path.join(work, "journal"), "w+", encoding="utf-8")
smsd = subprocess.Popen(argv, env=env, stdout=journal, stderr=journal)

received = []  # (seconds since the start, message)
start = time.monotonic()


def wait_for(message, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        listener.settimeout(max(0.01, end - time.monotonic()))
        try:
            data = listener.recv(4096).decode()
        except socket.timeout:
            break
        for line in data.split("\n"):
            received.append((time.monotonic() - start, line))
        if message in data.split("\n"):
            return True
    return False


def status():
    out = subprocess.run([os.path.join(usr, "bin", "tavolictl"), "smsd", "--database", database,
                          "status"], capture_output=True, text=True, env=env).stdout
    for line in out.splitlines():
        row = json.loads(line)
        if row.get("service") == "unit":
            return row.get("state")
    return None


database = os.path.join(state, state_directory, "smsd.db")
try:
    if not wait_for("READY=1", 20):
        fail("no READY=1: " + repr(received))
    # Three seconds of an idle service: a ping at least every half second.
    ready_at = received[-1][0]
    wait_for("never", 3)
    pings = [t for t, m in received if m == "WATCHDOG=1" and t >= ready_at]
    gaps = [b - a for a, b in zip([ready_at] + pings, pings + [time.monotonic() - start])]
    if len(pings) < 4 or max(gaps) > watchdog_usec / 1e6 / 2 + 0.25:
        fail(f"WATCHDOG=1 too seldom: {len(pings)} pings, the longest gap {max(gaps):.2f} s")
    if not os.path.exists(database):
        fail("no database in the state directory " + database)
    running = None
    for _ in range(50):
        running = status()
        if running == "running":
            break
        time.sleep(0.1)
    if running != "running":
        fail(f"status {running!r}, not running")
    smsd.send_signal(signal.SIGTERM)
    if not wait_for("STOPPING=1", 10):
        fail("no STOPPING=1 after SIGTERM: " + repr(received[-5:]))
    code = smsd.wait(10)
    if code != 0:
        fail(f"exit status {code} after SIGTERM")
    if status() != "stopped":
        fail("the status row does not say stopped")
    journal.seek(0)
    lines = [l for l in journal.read().splitlines() if l]
    if not lines or not all(l.startswith("<") and l[1].isdigit() and l[2] == ">" for l in lines):
        fail("journal lines without a priority prefix: " + repr(lines[:3]))
finally:
    if smsd.poll() is None:
        smsd.kill()
    phone.stdin.close()
    phone.wait(10)
print("unit contract: ok")
