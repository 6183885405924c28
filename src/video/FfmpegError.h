#pragma once
// Texts for FFmpeg's error codes, and the messages by which a video file that cannot be
// read is reported to the user.
#include <QString>

// FFmpeg's own description of the code.
QString FfmpegErrorText(int averror);

// The user's message for a failure to open a video file for reading: a kind of file no
// reader knows, data that is not a video file, too little memory, a read fault, a file that
// cannot be opened, or any other code given as a signed decimal number.
QString VideoOpenErrorMessage(int averror);

// FFmpeg prints only errors from now on: every failure reaches the user through our
// results, so its notes and warnings would only clutter the terminal.
void LimitFfmpegLogging();
