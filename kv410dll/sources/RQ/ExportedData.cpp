// The data objects the application sees by name.
#include "KV410DLL.h"

extern "C" {

// All bytes zero: the default, non-recursive mutex, with no initialisation call.
pthread_mutex_t lockKV410;
char is_TarvikKV410 = 1;

const char* Portslinux[33] = {
    "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM1", "/dev/ttyS1", "/dev/ttyUSB1",
    "/dev/ttyACM2", "/dev/ttyS2", "/dev/ttyUSB2", "/dev/ttyACM3", "/dev/ttyS3", "/dev/ttyUSB3",
    "/dev/ttyACM4", "/dev/ttyS4", "/dev/ttyUSB4", "/dev/ttyACM5", "/dev/ttyS5", "/dev/ttyUSB5",
    "/dev/ttyACM6", "/dev/ttyS6", "/dev/ttyUSB6", "/dev/ttyACM7", "/dev/ttyS7", "/dev/ttyUSB7",
    "/dev/ttyACM8", "/dev/ttyS8", "/dev/ttyUSB8", "/dev/ttyACM9", "/dev/ttyS9", "/dev/ttyUSB9",
    "/dev/ttyACM10", "/dev/ttyS10", "/dev/ttyUSB10"};

const char* usblinux[12] = {"/dev/usb/lp0", "/dev/usb/lp1", "/dev/usb/lp2", "/dev/usb/lp3",
                            "/dev/usb/lp4", "/dev/usb/lp5", "/dev/usb/lp6", "/dev/usb/lp7",
                            "/dev/usb/lp8", "/dev/usb/lp9", "/dev/usb/lp10", nullptr};

const char* Velocidades[9] = {"DETECTAR", "2400", "4800", "9600", "19200", "38400", "57600", "115200", nullptr};

}
