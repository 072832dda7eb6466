# Sourced by the scripts that run programs under Wine (scripts/windows, scripts/windows-identity):
# one Wine server for a prefix, started before the first program and kept until the script ends.
# A program running when its server stops ends with status 1 and not a word; a server left to
# stop by itself after its last program may do so while the next one starts. So a server the
# prefix still has is stopped and waited for, and a new one started that never stops by itself.
#   start_wine_server NAME=value...   the prefix's environment (WINEPREFIX and the rest)
#   stop_wine_server NAME=value...
wine_server_program=$(command -v wineserver || echo /usr/lib/wine/wineserver)

start_wine_server() {
  env "$@" "$wine_server_program" -k 2>/dev/null || true  # 1: none runs
  env "$@" "$wine_server_program" -w
  env "$@" "$wine_server_program" -p ||
    { echo "${0##*/}: cannot start a Wine server for the prefix" >&2; return 1; }
}

stop_wine_server() {
  env "$@" "$wine_server_program" -k 2>/dev/null || true
}
