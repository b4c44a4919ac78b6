# A resync and a lamp-off logout of 100,000 subscribers, projected from the
# measured time per row, one in flight against the default; run by
# bench/in-flight-run.sh with datafile and outfile set.
set terminal pngcairo size 900,440 font ",10"
set bmargin 4
set output outfile
set style data histograms
set style fill solid 0.8 border -1
set boxwidth 0.6
set ylabel "hours for 100,000 subscribers"
set grid ytics
set yrange [0:*]
set xtics nomirror
set key off
plot datafile using 2:xtic(1) lc rgb "#3366aa", \
     '' using 0:2:3 with labels offset 0,1 notitle
