#include "printer/VirtualPrinter.h"

namespace Tarvik {
namespace Printer {

template class TEngine<KV410>;
template class VirtualPrinter<KV410>;

}  // namespace Printer
}  // namespace Tarvik
