# fish completion for orvane: its commands, and after `run` the names of the running Orvane's
# layouts (the first field of each line of `orvane list`); fish quotes them as it needs.
complete -c orvane -f
complete -c orvane -n __fish_use_subcommand -a run -d 'Run a layout on the active window'
complete -c orvane -n __fish_use_subcommand -a undo -d 'Put the active window back'
complete -c orvane -n __fish_use_subcommand -a grid -d 'Show the grid'
complete -c orvane -n __fish_use_subcommand -a settings -d 'Show the settings'
complete -c orvane -n __fish_use_subcommand -a list -d 'Print the layouts'
complete -c orvane -n __fish_use_subcommand -a quit -d 'Quit Orvane'
complete -c orvane -n __fish_use_subcommand -l help -s h -d 'Print the usage'
complete -c orvane -n __fish_use_subcommand -l version -s V -d 'Print the version and build'
complete -c orvane -n '__fish_seen_subcommand_from run; and test (count (commandline -opc)) -eq 2' \
    -a '(orvane list 2>/dev/null | string split -f1 \t)'
