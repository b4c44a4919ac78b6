# Cost per subscriber against the directory's size; run by bench/run.sh with
# datafile and outfile set.
set terminal pngcairo size 900,520 font ",10"
set output outfile
set logscale x
set logscale y
set xlabel "subscribers in the directory"
set ylabel "µs per row"
set key outside right
set grid
set xrange [700:140000]
set xtics ("1,000" 1000, "10,000" 10000, "100,000" 100000)
plot datafile using 1:2 with linespoints lw 2 pt 7 title "add: program", \
     '' using 1:3 with linespoints lw 2 pt 5 title "add: floor", \
     '' using 1:4 with linespoints lw 2 pt 9 title "add: peer", \
     '' using 1:5 with linespoints lw 2 dt 2 pt 7 title "logout: program", \
     '' using 1:6 with linespoints lw 2 dt 2 pt 5 title "logout: floor", \
     '' using 1:7 with linespoints lw 2 dt 2 pt 9 title "logout: peer"
