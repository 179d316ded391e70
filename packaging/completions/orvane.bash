# bash completion for orvane: its commands, after `run` the names of the running Orvane's layouts
# (the first field of each line of `orvane list`), quoted as the shell needs them, and after
# `export` and `import` a file.
_orvane() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W 'run undo grid settings list quit export import --help
            --version' -- "$cur")
    elif [ "$COMP_CWORD" -eq 2 ] && [ "${COMP_WORDS[1]}" = run ]; then
        # The word as typed may begin with the quote that opens it; readline closes the quote,
        # or escapes what needs it, because the names are completed as file names are.
        cur=${cur#[\"\']}
        compopt -o filenames 2>/dev/null
        local name rest
        while IFS=$'\t' read -r name rest; do
            [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
        done < <(orvane list 2>/dev/null)
    elif [ "${COMP_WORDS[1]}" = export ] || [ "${COMP_WORDS[1]}" = import ]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        if [ "${COMP_WORDS[1]}" = import ] && [ "$COMP_CWORD" -eq 2 ] && [[ --replace == "$cur"* ]]; then
            COMPREPLY+=(--replace)
        fi
    fi
}
complete -F _orvane orvane
