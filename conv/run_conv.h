#ifndef CONV_RUN_CONV_H_
#define CONV_RUN_CONV_H_

// d88conv's run: its command line, the conversion and its messages; the
// exit status.
int RunD88Conv(int argc, char** argv);

#endif  // CONV_RUN_CONV_H_
