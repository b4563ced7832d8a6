#pragma once
// Base of the image classes. Printing of images is not built yet: every image
// operation answers -27 (the library cannot perform it) and sends nothing.

class Image {
 public:
  Image() {}
  virtual ~Image() {}
};
