# Runs 32-bit Windows programs in private Wine prefixes. Source setup.sh first.
wine_dir=$root/build/wine
template=$wine_dir/template
runtime=$wine_dir/runtime
wineserver=/usr/lib/wine/wineserver

export WINEDEBUG=${WINEDEBUG:--all}
# With Wine's debugger left on, a crash would hang for ever.
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
# A prefix takes its language and code page from the locale.
export LC_ALL=C.UTF-8
unset WINEARCH WINEPREFIX

# Chooses the loaders: Debian's own, or the emulated ones if setup_wine has made them.
choose_loaders() {
  local folder=/usr/lib/wine
  [[ ! -e $runtime/lib/wine/wine ]] || folder=$runtime/lib/wine
  wine=$folder/wine
  wine64=$folder/wine64
}
choose_loaders

runs_32_bit_code() { /usr/lib/wine/wine --version &>/dev/null; }

# Unpacks qemu-i386 from the backports: the version in plain Debian 12 is too slow and crashes.
fetch_emulator() (
  local apt=$wine_dir/apt mirror
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' | sed -n 1p)
  if [[ -z $mirror ]]; then
    as_root apt-get -qq update
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' | sed -n 1p)
  fi
  trap 'rm -rf "$apt"' EXIT
  mkdir -p "$apt/lists/partial"
  cd "$apt"
  echo "deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
    "$mirror bookworm-backports main" >sources.list
  local private=(-qq -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${private[@]}" update
  apt-get "${private[@]}" download qemu-user/bookworm-backports
  dpkg-deb --fsys-tarfile qemu-user_*.deb | tar -x ./usr/bin/qemu-i386
  mv usr/bin/qemu-i386 "$runtime/lib/wine/"
)

# Wine looks for its 32-bit loader beside the 64-bit one, so both go into a folder of our own, where
# the 32-bit one is a script that starts the emulator.
make_emulated_runtime() {
  say "This machine runs no 32-bit code: setting up the emulator"
  local folder=$runtime/lib/wine
  rm -rf "$runtime"
  mkdir -p "$folder"
  fetch_emulator
  ln -s /usr/share "$runtime/"
  ln -s /usr/lib/{x86_64,i386}-linux-gnu "$runtime/lib/"
  ln -s "$wineserver" "$folder/"
  cp /usr/lib/wine/wine64 "$folder/"
  cp /usr/lib/wine/wine "$folder/wine.elf"
  printf '%s\n' '#!/bin/sh' 'exec "${0%/*}/qemu-i386" -0 "$0" "$0.elf" "$@"' >"$folder/wine"
  chmod +x "$folder/wine"
}

make_template() {
  say "Making a Wine prefix"
  rm -rf "$template.new"
  # Debian's Wine does not find its own font that draws the close buttons.
  mkdir -p "$template.new/drive_c/windows/Fonts"
  ln -s /usr/share/wine/fonts/marlett.ttf "$template.new/drive_c/windows/Fonts/"
  WINEPREFIX=$template.new DISPLAY='' "$wine64" wineboot --init </dev/null &>"$wine_dir/wineboot.log"
  WINEPREFIX=$template.new "$wineserver" --wait
  # Clones share the template's files, so none of them may ever bring those up to date.
  echo disable >"$template.new/.update-timestamp"
  mv "$template.new" "$template"
}

setup_wine() {
  # The Chinese font draws Japanese too. The locales package holds the sources that use_locale compiles.
  install_packages wine wine64 wine32:i386 fonts-wine fonts-liberation fonts-wqy-microhei locales xvfb
  mkdir -p "$wine_dir"
  (
    flock 9 # several scripts may be the first at once
    [[ -e $runtime/lib/wine/wine ]] || runs_32_bit_code || make_emulated_runtime
    choose_loaders
    [[ -d $template ]] || make_template
  ) 9>"$wine_dir/setup.lock"
  choose_loaders
}

# Gives the programs started from here the language and code page of the locale $1, such as
# ja_JP.UTF-8. It is compiled into a folder of our own, so that the machine's locales stay as they are.
use_locale() {
  local folder=$wine_dir/locales
  if [[ ! -d $folder/$1 ]]; then
    mkdir -p "$folder"
    (
      flock 9
      [[ -d $folder/$1 ]] || {
        localedef --quiet -i "${1%%.*}" -f "${1#*.}" "$folder/$1.new" && mv "$folder/$1.new" "$folder/$1"
      } || fail "The locale $1 could not be made"
    ) 9>"$folder/lock"
  fi
  export LOCPATH=$folder
  # Bash would warn that it cannot find the locale, since it does not look in that folder itself.
  { export LC_ALL=$1; } 2>/dev/null
}

# Makes the prefix $1: a machine of its own that shares all files but the registry with the template.
clone_prefix() {
  cp -alT "$template" "$1"
  cp --remove-destination "$template"/*.reg "$1/"
}

# Turns off an option of the X11 driver in $WINEPREFIX, which must not be running.
turn_off_x11_option() {
  printf '\n%s\n"%s"="N"\n' '[Software\\Wine\\X11 Driver]' "$1" >>"$WINEPREFIX/user.reg"
}

# Lets the Chinese font stand in for the Asian fonts of Windows that Wine asks for on a Japanese or
# Chinese system. Call it in $WINEPREFIX before it is running.
replace_asian_fonts() {
  printf '\n%s\n%s\n%s\n' '[Software\\Wine\\Fonts\\Replacements]' \
    '"MS UI Gothic"="WenQuanYi Micro Hei"' '"SimSun"="WenQuanYi Micro Hei"' >>"$WINEPREFIX/user.reg"
}

# Boots $WINEPREFIX. Its background processes must not inherit the caller's pipes and hold them open.
# On a crowded machine a boot now and then fails, and a second one does not.
start_prefix() {
  local log=$WINEPREFIX/boot.log
  "$wineserver" --persistent </dev/null &>/dev/null || fail "The wineserver of $WINEPREFIX did not start"
  "$wine64" wineboot </dev/null &>"$log" || {
    say "Wine could not boot $WINEPREFIX at once (status $?): $(tail -n 3 "$log")"
    "$wine64" wineboot </dev/null &>"$log" || fail "Wine could not boot $WINEPREFIX: $(tail -n 3 "$log")"
  }
}

stop_prefix() {
  "$wineserver" --kill &>/dev/null || true
  "$wineserver" --wait
}

# Starts a virtual screen and points DISPLAY at it.
start_display() {
  local number
  read -r number < <(exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>&1 </dev/null &>/dev/null) || fail "The virtual display did not start"
  display_pid=$!
  export DISPLAY=:$number
}

stop_display() {
  [[ -n ${display_pid:-} ]] || return 0
  kill "$display_pid" 2>/dev/null || true
  wait "$display_pid" 2>/dev/null || true
}

windows_path() { printf 'Z:%s\n' "${1//\//\\}"; }
