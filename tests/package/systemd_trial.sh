#!/usr/bin/env bash
# Boots a real systemd as PID 1 of its own namespaces and runs the packaged tavoli-smsd.service
# in it, against tavoli-phonesim on a pty: start until READY=1, a SIGKILL that Restart= mends,
# a hung service that the watchdog ends and restarts, a clean stop, the journal's lines, and the
# service's made-up user opening the serial device through the dialout group.
#
# Nothing reaches the machine: the package is unpacked into an overlay of / whose writes land
# in a tmpfs, /dev, /run, /tmp and /sys are the namespace's own, the network is an empty one,
# and the cgroup tree systemd runs is a cgroup namespace rooted at a group made for the run and
# removed after it. Exits 77 (skipped) where this machine cannot boot systemd so.
# Usage: systemd_trial.sh BUILD_DIR
set -euo pipefail

if [ "${1:-}" = --stage1 ]; then
  # PID 1 of the new PID namespace, before systemd: moves into the run's cgroup, takes a cgroup
  # namespace rooted there, builds the root and hands over to systemd.
  work=$2
  # The host's /proc, still, opened by the shell itself: the PID the host sees.
  read -r host_pid _ </proc/self/stat
  echo "$host_pid" >"$work/pid1"
  echo 0 >"$(cat "$work/cgroup")/cgroup.procs"
  exec unshare --cgroup -- "$0" --stage2 "$work"
fi
if [ "${1:-}" = --stage2 ]; then
  work=$2
  mount --make-rprivate /
  mount -t tmpfs -o mode=0755 trial "$work/ns"
  mkdir "$work/ns/upper" "$work/ns/ovl" "$work/ns/root"
  mount -t overlay -o "lowerdir=/,upperdir=$work/ns/upper,workdir=$work/ns/ovl" trial \
    "$work/ns/root"
  root=$work/ns/root
  # Everything below writes into the root: it must be the overlay, never the machine's own.
  [ "$(stat -f -c %T "$root")" = overlayfs ] || exit 1
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  # The kernel's settings are the machine's: systemd may read them, never change them.
  for path in sys sysrq-trigger; do
    [ -e "$root/proc/$path" ] || continue
    mount --bind "$root/proc/$path" "$root/proc/$path"
    mount -o remount,bind,ro "$root/proc/$path"
  done
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
  mount -t cgroup2 -o nosuid,nodev,noexec cgroup2 "$root/sys/fs/cgroup"
  # A serial port is root:dialout 0660 on a real machine; the pty is made to look the same.
  mount -t tmpfs -o mode=0755,nosuid dev "$root/dev"
  for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
    IFS=: read -r name major minor <<<"$node"
    mknod -m 0666 "$root/dev/$name" c "$major" "$minor"
  done
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o "newinstance,ptmxmode=0666,mode=0660,gid=$(getent group dialout | cut -d: -f3)" \
    devpts "$root/dev/pts"
  ln -s pts/ptmx "$root/dev/ptmx"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount -t tmpfs -o mode=0755,nosuid,nodev run "$root/run"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
  dpkg-deb -x "$work/package.deb" "$root"
  # Only the journal runs beside the service: no unit of the machine's own is wanted.
  rm -rf "$root"/lib/systemd/system/*.wants "$root"/etc/systemd/system/*.wants
  for unit in systemd-sysctl.service systemd-modules-load.service systemd-remount-fs.service \
              systemd-binfmt.service proc-sys-fs-binfmt_misc.automount dev-hugepages.mount \
              dev-mqueue.mount sys-kernel-debug.mount sys-kernel-tracing.mount \
              sys-kernel-config.mount sys-fs-fuse-connections.mount systemd-udevd.service \
              systemd-tmpfiles-setup.service systemd-tmpfiles-setup-dev.service \
              systemd-tmpfiles-clean.timer systemd-sysusers.service; do
    ln -sf /dev/null "$root/etc/systemd/system/$unit"
  done
  cat >"$root/etc/systemd/system/tavoli-trial.target" <<'EOF'
[Unit]
Description=The trial's only target
Wants=systemd-journald.socket systemd-journald-dev-log.socket systemd-journald.service
AllowIsolate=yes
EOF
  mkdir -p "$root/etc/tavoli"
  cd "$root"
  mkdir -p .trial-old
  pivot_root . .trial-old
  umount -l /.trial-old
  rmdir /.trial-old
  # systemd leaves the propagation to the container's maker; it needs it shared to hand
  # the mounts it makes in a unit's namespace (the credentials) back to its own.
  mount --make-rshared /
  export container=tavoli-trial
  exec /lib/systemd/systemd --system --unit=tavoli-trial.target --log-target=journal \
    --show-status=no </dev/null
fi

build=$1
skip() { echo "SKIP: $*" >&2; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" = 0 ] || skip "systemd can be booted only by root"
[ -x /lib/systemd/systemd ] || skip "systemd is not installed"
for tool in unshare nsenter pivot_root dpkg-deb cpack; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
# The host's own cgroup v2 tree, where the run's group is made.
cgroot=
for dir in /sys/fs/cgroup /sys/fs/cgroup/unified; do
  if [ "$(stat -f -c %T "$dir" 2>/dev/null)" = cgroup2fs ]; then cgroot=$dir; break; fi
done
[ -n "$cgroot" ] || skip "no cgroup v2 hierarchy is mounted"

work=$(mktemp -d /var/tmp/tavoli-trial.XXXXXX)
cgroup=$cgroot/tavoli-trial.${work##*.}
pid1=
unshare_pid=
# Every wait below has its own limit; this one bounds them all, and its TERM still cleans up.
(trap 'kill "$timer" 2>/dev/null; exit' TERM; sleep 480 & timer=$!; wait "$timer" && kill -TERM $$) \
  2>/dev/null &
deadline_pid=$!
cleanup() {
  set +e
  kill "$deadline_pid" 2>/dev/null
  if [ -n "$pid1" ] && kill -0 "$pid1" 2>/dev/null; then kill -KILL "$pid1"; fi
  # Whatever of the namespace may be left, by the cgroup it runs in.
  [ -e "$cgroup/cgroup.kill" ] && echo 1 >"$cgroup/cgroup.kill"
  if [ -n "$unshare_pid" ]; then
    for _ in $(seq 100); do kill -0 "$unshare_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$unshare_pid" 2>/dev/null
    wait "$unshare_pid" 2>/dev/null
  fi
  if [ -d "$cgroup" ]; then
    for _ in $(seq 100); do
      find "$cgroup" -depth -type d -exec rmdir {} + 2>/dev/null
      [ -d "$cgroup" ] || break
      sleep 0.1
    done
    [ -d "$cgroup" ] && echo "the cgroup $cgroup could not be removed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

(cd "$build" && timeout 300 cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack did not build the package"
deb=$(ls "$work"/out/tavoli_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package was made"
cp "$deb" "$work/package.deb"
mkdir "$work/ns"
mkdir "$cgroup" || skip "cannot make a cgroup in $cgroot"
echo "$cgroup" >"$work/cgroup"

setsid unshare --pid --fork --mount --net --uts --ipc -- "$0" --stage1 "$work" \
  >"$work/console" 2>&1 </dev/null &
unshare_pid=$!

# inside CMD...: runs CMD inside the namespaces, with a hard time limit.
inside() { timeout 60 nsenter -t "$pid1" -m -u -i -n -p -C -- "$@"; }
booted=
for _ in $(seq 300); do
  if [ -z "$pid1" ] && [ -s "$work/pid1" ]; then pid1=$(cat "$work/pid1"); fi
  kill -0 "$unshare_pid" 2>/dev/null || break
  if [ -n "$pid1" ]; then
    state=$(inside systemctl is-system-running 2>/dev/null || true)
    case $state in running|degraded) booted=yes; break ;; esac
  fi
  sleep 0.1
done
if [ -z "$booted" ]; then
  echo "systemd's console:" >&2
  tail -n 20 "$work/console" >&2
  skip "systemd does not boot in a namespace on this machine"
fi

prop() { inside systemctl show -P "$1" "${2:-tavoli-smsd.service}"; }
# wait_for SECONDS WHAT CMD...: waits until CMD succeeds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "$what within $seconds s"
}
is_active_with_pid_other_than() {
  [ "$(prop ActiveState)" = active ] && [ "$(prop SubState)" = running ] &&
    local pid && pid=$(prop MainPID) && [ "$pid" != 0 ] && [ "$pid" != "$1" ]
}
journal() { inside journalctl --no-pager -o cat -u tavoli-smsd.service; }

# The simulated phone as a service of its own; it names its pty on its standard output.
inside systemd-run --unit=tavoli-phonesim --property=StandardOutput=file:/run/phonesim.out \
  /usr/bin/tavoli-phonesim --ignore-stdin >/dev/null || fail "tavoli-phonesim did not start"
wait_for 20 "tavoli-phonesim named no device" inside test -s /run/phonesim.out
device=$(inside head -n 1 /run/phonesim.out)
inside sh -c "printf 'device = %s\nspeed = 115200\nname = trial\npoll_interval = 1\n' '$device' \
  >/etc/tavoli/smsd.conf && chmod 0600 /etc/tavoli/smsd.conf"

inside systemctl daemon-reload
inside systemctl start tavoli-smsd.service || {
  journal >&2
  fail "systemctl start tavoli-smsd did not reach READY=1"
}
[ "$(prop ActiveState)" = active ] || fail "tavoli-smsd is $(prop ActiveState) after its start"
[ "$(prop WatchdogUSec)" = 1min ] || fail "the watchdog is $(prop WatchdogUSec), not a minute"
user=$(inside ps -o user= -p "$(prop MainPID)")
[ "$user" != root ] || fail "tavoli-smsd runs as root"
# The service reads its phone: the status row in its state directory says running.
status_running() {
  inside /usr/bin/tavolictl smsd --database /var/lib/tavoli/smsd.db status | grep '"trial"' |
    grep -q '"state": *"running"'
}
wait_for 30 "the status row did not say running (the made-up user could not open $device?)" \
  status_running
# Watchdog pings reach systemd.
first=$(prop WatchdogTimestampMonotonic)
watchdog_pinged() { [ "$(prop WatchdogTimestampMonotonic)" != "$first" ]; }
wait_for 40 "no WATCHDOG=1 reached systemd" watchdog_pinged

# A SIGKILL is a failure: Restart=on-failure starts it again after RestartSec.
old=$(prop MainPID)
inside systemctl kill -s KILL tavoli-smsd.service
wait_for 40 "tavoli-smsd was not restarted after SIGKILL" is_active_with_pid_other_than "$old"
[ "$(prop NRestarts)" = 1 ] || fail "NRestarts is $(prop NRestarts) after one SIGKILL"

# A service that hangs stops its pings; with a short watchdog systemd ends it and restarts it.
inside mkdir -p /run/systemd/system/tavoli-smsd.service.d
inside sh -c 'printf "[Service]\nWatchdogSec=3\nTimeoutAbortSec=5\n" >/run/systemd/system/tavoli-smsd.service.d/trial.conf'
inside systemctl daemon-reload
inside systemctl restart tavoli-smsd.service || fail "tavoli-smsd did not restart with the short watchdog"
old=$(prop MainPID)
inside systemctl kill -s STOP tavoli-smsd.service
wait_for 60 "the watchdog did not restart the hung tavoli-smsd" is_active_with_pid_other_than "$old"
journal | grep -q "Watchdog timeout" || fail "the journal does not tell of the watchdog"
inside rm -r /run/systemd/system/tavoli-smsd.service.d
inside systemctl daemon-reload

inside systemctl stop tavoli-smsd.service || fail "systemctl stop tavoli-smsd"
[ "$(prop ActiveState)" = inactive ] || fail "tavoli-smsd is $(prop ActiveState) after its stop"
[ "$(prop Result)" = success ] || fail "tavoli-smsd's stop ended with $(prop Result)"
[ "$(prop ExecMainStatus)" = 0 ] || fail "tavoli-smsd's stop exit status $(prop ExecMainStatus)"
inside /usr/bin/tavolictl smsd --database /var/lib/tavoli/smsd.db status | grep '"trial"' |
  grep -q '"state": *"stopped"' || fail "the status row does not say stopped"
lines=$(journal | grep -vc -e '^Started ' -e '^Starting ' -e '^Stopp' -e 'systemd' || true)
[ "$lines" -gt 0 ] || fail "the journal holds no line of tavoli-smsd's own"
echo "1 passed, 0 failed"
