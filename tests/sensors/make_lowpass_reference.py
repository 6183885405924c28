#!/usr/bin/python3
"""Writes the reference of the motion windows' low-pass filter, computed with SciPy.

Run from this folder: ./make_lowpass_reference.py > data/lowpass_reference.txt

The file holds the coefficients of scipy.signal.butter(5, 0.1096), the gain of the stored
coefficients at zero frequency and at 0.1096 of Nyquist (from freqz), the corner whose
butter design gives the stored coefficients, and the impulse and
step responses of lfilter over the stored coefficients, 200 samples each.
"""
import numpy as np
from scipy import optimize, signal

# The coefficients the program stores.
B = [9.066644224621e-05, 0.0004533322112311, 0.0009066644224621,
     0.0009066644224621, 0.0004533322112311, 9.066644224621e-05]
A = [1.0, -3.887515711349, 6.144099933287, -4.920284103301, 1.992587743416, -0.3259865359013]

N = 200
b, a = signal.butter(5, 0.1096)
_, h = signal.freqz(B, A, worN=[0.0, 0.1096 * np.pi])
impulse = np.zeros(N)
impulse[0] = 1.0
step = np.ones(N)

print("butter_b " + " ".join(repr(float(v)) for v in b))
print("butter_a " + " ".join(repr(float(v)) for v in a))
# The corner whose design gives the stored a1: 0.1096 above is it rounded to four places.
wn = optimize.brentq(lambda w: signal.butter(5, w)[1][1] - A[1], 0.10, 0.12)
print("stored_wn %r" % float(wn))
print("gain_dc %r" % float(abs(h[0])))
print("gain_corner_db %r" % float(20 * np.log10(abs(h[1]))))
for name, x in (("impulse", impulse), ("step", step)):
    y = signal.lfilter(B, A, x)
    print(name + " " + " ".join(repr(float(v)) for v in y))
