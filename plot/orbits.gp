# The pictures of a twostars run: orbits.png, the paths in 3D beside their
# x-y projection and a view zoomed on the stars, and orbits.gif, the bodies
# moving along their paths. twostars-plot runs it in a directory of its own
# after values.gp, which sets the values below, and it reads and writes
# only the fixed names there:
#   titles, colours         the bodies' names and colours, as word() lists
#   entries       3, the run's paths, or 6 with the converged ones after them
#   0.dat ...     each path's records as "t x y z", a blank line at each gap
#   0.ends ...    the first and the last finite position of each run's path
#   last_time     the latest finite record's time over all paths
#   step          the run's step
#   xlo, xhi, ylo, yhi      the x-y extent of all paths
#   sxlo, sxhi, sylo, syhi  that of the stars'

path(i) = sprintf("%d.dat", i - 1)
ends(i) = sprintf("%d.ends", i - 1)
body(i) = (i - 1) % 3 + 1
title(i) = word(titles, body(i)) . (i > 3 ? " (converged)" : "")
colour(i) = word(colours, body(i))

# The run's paths bold and solid, the converged ones thin and dashed.
do for [i = 1:6] {
  if (i <= 3) {
    set style line i lc rgb colour(i) lw 2
  } else {
    set style line i lc rgb colour(i) lw 1.2 dt 2
  }
}
set key top left box opaque samplen 2
set grid

set terminal pngcairo size 1800,900 font "sans,11"
set output "orbits.png"
set multiplot title sprintf("Two stars and a planet, t = 0 to %.3f", last_time) font "sans,15"

set title "Paths in 3D, equal scales" font "sans,13"
set origin 0, 0
set size 0.46, 0.95
set view equal xyz
set view 66, 300
set xyplane 0
set xlabel "x"
set ylabel "y"
set zlabel "z" rotate parallel
splot for [i=1:entries] path(i) using 2:3:4 with lines ls i title title(i), \
      for [i=1:3] ends(i) every ::0::0 using 1:2:3 with points pt 7 ps 1.6 lc rgb colour(i) notitle, \
      for [i=1:3] ends(i) every ::1::1 using 1:2:3 with points pt 5 ps 1.4 lc rgb colour(i) notitle, \
      1/0 with points pt 7 ps 1.4 lc rgb "black" title "start", \
      1/0 with points pt 5 ps 1.2 lc rgb "black" title "end"

unset key
unset zlabel
set title "Projection on the x-y plane"
set origin 0.46, 0
set size 0.2, 0.95
set size ratio -1
set xrange [xlo:xhi]
set yrange [ylo:yhi]
plot for [i=1:entries] path(i) using 2:3 with lines ls i, \
     for [i=1:3] ends(i) every ::0::0 using 1:2 with points pt 7 ps 1.6 lc rgb colour(i), \
     for [i=1:3] ends(i) every ::1::1 using 1:2 with points pt 5 ps 1.4 lc rgb colour(i)

set title "The stars, x-y plane zoomed"
set origin 0.66, 0
set size 0.34, 0.95
set xrange [sxlo:sxhi]
set yrange [sylo:syhi]
replot
unset multiplot

# The animation: in each frame each body's short trail and its position at
# the frame's time, the run's as dots and the converged as dotted trails
# and rings (the GIF terminal draws no dashes).
set terminal gif animate delay 4 loop 0 size 1100,720 font "sans,11"
set output "orbits.gif"
set size ratio -1
trail = 20 * step
frames = int(last_time / step + 0.5)
stride = frames > 120 ? int(frames / 120.0 + 0.999) : 1
now(t, tk) = abs(tk - t) < step / 2
in_trail(t, tk) = tk > t - trail && tk <= t + step / 2
do for [k = 0:frames] {
  if (k % stride == 0 || k == frames) {
    t = k * step
    set multiplot title "Two stars and a planet, x-y plane" font "sans,14"
    set label 1 sprintf("t = %.3f", t) at screen 0.02, screen 0.96 left front font "sans,14"
    do for [panel = 1:2] {
      if (panel == 1) {
        set origin 0, 0
        set size 0.3, 0.93
        set title "All paths"
        set xrange [xlo:xhi]
        set yrange [ylo:yhi]
        unset key
      } else {
        unset label 1
        set origin 0.3, 0
        set size 0.7, 0.93
        set title "The stars zoomed"
        set xrange [sxlo:sxhi]
        set yrange [sylo:syhi]
        set key top left box opaque
      }
      # gnuplot takes an empty iteration after another for one over files
      # that are not there, so the converged paths have a command of their
      # own.
      if (entries == 6) {
        plot for [i=1:3] path(i) using 2:3 with lines lc rgb colour(i) lw 1 dt 3 notitle, \
             for [i=1:3] path(i) using 2:(in_trail(t, $1) ? $3 : NaN) \
                 with lines lc rgb colour(i) lw 3 title title(i), \
             for [i=1:3] path(i) using 2:(now(t, $1) ? $3 : NaN) \
                 with points pt 7 ps 2 lc rgb colour(i) notitle, \
             for [i=4:6] path(i) using 2:(in_trail(t, $1) ? $3 : NaN) \
                 with points pt 7 ps 1 lc rgb colour(i) title title(i), \
             for [i=4:6] path(i) using 2:(now(t, $1) ? $3 : NaN) \
                 with points pt 6 ps 3 lw 1.5 lc rgb colour(i) notitle
      } else {
        plot for [i=1:3] path(i) using 2:3 with lines lc rgb colour(i) lw 1 dt 3 notitle, \
             for [i=1:3] path(i) using 2:(in_trail(t, $1) ? $3 : NaN) \
                 with lines lc rgb colour(i) lw 3 title title(i), \
             for [i=1:3] path(i) using 2:(now(t, $1) ? $3 : NaN) \
                 with points pt 7 ps 2 lc rgb colour(i) notitle
      }
    }
    unset multiplot
  }
}
unset output
