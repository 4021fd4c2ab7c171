# Bash completion of sonarik-cli. The commands and options are read from the program's own
# --help text, so this file never falls behind the program.
_sonarik_cli() {
  local cur prev words cword
  _init_completion || return

  case $prev in
    --home | --card | --out)
      _filedir -d
      return
      ;;
    --decimal-mark)
      COMPREPLY=($(compgen -W ", ." -- "$cur"))
      return
      ;;
    --lang)
      local folder names=
      for folder in "${XDG_DATA_HOME:-$HOME/.local/share}/sonarik" /usr/local/share/sonarik \
        /usr/share/sonarik; do
        [[ -d $folder ]] && names+=" $(cd "$folder" && ls -- *.lang 2>/dev/null | sed 's/\.lang$//')"
      done
      COMPREPLY=($(compgen -W "$names" -- "$cur"))
      return
      ;;
    --kind)
      COMPREPLY=($(compgen -W "output function servo" -- "$cur"))
      return
      ;;
    --port | --baud | --index | --frames)
      return
      ;;
  esac

  local help
  help=$("$1" --help 2>/dev/null)
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(grep -o -- '--[a-z-]*' <<<"$help" | sort -u)" -- "$cur"))
    return
  fi

  # The first word that is neither an option nor an option's value is the command.
  local i command=
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --yes | --verbose | --json) ;;
      --*) ((i++)) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done
  if [[ -z $command ]]; then
    local commands
    commands=$(sed -n '/^commands:/,/^$/p' <<<"$help" | awk 'NR > 1 && NF { print $1 }')
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    return
  fi
  _filedir
}
complete -F _sonarik_cli sonarik-cli
