# Sourced by the scripts that open windows.
# Prints why there is no usable display, or nothing when there is one.
no_display_reason() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "DISPLAY is not set"
  elif ! xdpyinfo >/dev/null 2>&1; then
    echo "the display $DISPLAY cannot be opened"
  fi
}
