# Sourced by the scripts that make roots under build/.
# True when something is mounted at or under folder $1, which rm -rf would
# delete through. /proc/self/mountinfo writes blanks, tabs, newlines and
# backslashes in octal; the path is given to awk through the environment,
# where no escapes are read.
mounted_under() {
  local escaped
  escaped=$(printf '%s' "$1" | sed 's/\\/\\134/g; s/ /\\040/g; s/\t/\\011/g')
  MOUNT_PATH=$escaped awk '$5 == ENVIRON["MOUNT_PATH"] || index($5, ENVIRON["MOUNT_PATH"] "/") == 1 { found = 1 }
    END { exit !found }' /proc/self/mountinfo
}
