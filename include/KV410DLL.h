/* Public interface of the first library (libKV410DLL.so).
 * Every name marked KV410DLL_API is exported with C linkage and nothing else
 * is: the build makes the library's export list from these lines, so each
 * exported declaration stays on one line. */
#ifndef KV410DLL_H
#define KV410DLL_H

#include <pthread.h>
#include <stdbool.h>
#include <stdio.h>

#define KV410DLL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Exported data. */
extern KV410DLL_API pthread_mutex_t lockKV410;
extern KV410DLL_API char is_TarvikKV410;
extern KV410DLL_API const char* Portslinux[33];
extern KV410DLL_API const char* usblinux[12];
extern KV410DLL_API const char* Velocidades[9];
extern KV410DLL_API FILE* logFile;

/* The call lock around the entries that take it. */
KV410DLL_API int openMutex(void);
KV410DLL_API int closeMutex(void);

/* The last print: 1 confirmed, 0 started, -1 unknown. */
KV410DLL_API int KV410_Consulta_UltimaImpressao(void);

/* Connection, query, drawer and setting entries. */
KV410DLL_API int KV410_eBuscarPortaVelocidade(void);
KV410DLL_API int KV410_fecharPorta(void);
KV410DLL_API int KV410_iAcionarGaveta(void);
KV410DLL_API int KV410_Estado_Tampa(void);
KV410DLL_API int KV410_rConsultaStatusImpressora(int tipo, int modo, char* saida);
KV410DLL_API int KV410_ConsultaNumeroSerie(char* saida);
KV410DLL_API int KV410_rStatusGaveta(char* saida);
KV410DLL_API int KV410_ModeloImpressora(char* saida);
KV410DLL_API int KV410_rConsultaStatusCompleto(char* saida);
KV410DLL_API int KV410_regCodePageAutomatico(const char* flag);
KV410DLL_API int KV410_regEnterFinal(const char* flag);
KV410DLL_API int KV410_regTabulacao(char* lista);
KV410DLL_API void KV410_setSize_Qrcode(int tamanho);

/* Prints a text with markup tags: 1 printed and confirmed, 0 not printed,
 * -99 bad length or tag parameter, -1 / -27 tag failure. */
KV410DLL_API int KV410_iImprimirTexto(char* texto);

/* Images, through the current model: 1 printed or stored, 0 not sent (or no
 * connection), -1 a path without ".bmp" or an image too tall to store, -8 a
 * file that is not a readable BMP or an image too large, -27 a conversion
 * that failed or a model without image memory, -99 a null path. */
KV410DLL_API int KV410_iImprimirBMP(char* path);
KV410DLL_API int KV410_iImprimirImagem(char* path);
KV410DLL_API int KV410_iCarregarBMPMemoria(char* path, int mode);
KV410DLL_API int KV410_iImprimirBMPMemoria(void);

/* Page mode, logo and header, model type 0 only (0 for the others and
 * without a connection; -99 for a null pointer): a BMP logo as page-mode
 * bands; the logo with n lines of header markup beside it, printed; a text
 * area of b lines at x = a; page mode on; the page printed and page mode off.
 * The first three: 1 sent, 0 not sent, -99 refused path, -27 image or markup
 * refused, -1 position or lines outside the page. */
KV410DLL_API int KV410_LogoBitMapMode(char* path);
KV410DLL_API int KV410_PrintHeaderLogo_Text(char* path, char* texto, int n);
KV410DLL_API int KV410_setTextPagemode(char* texto, int a, int b);
KV410DLL_API int KV410_setPagemode(void);
KV410DLL_API int KV410_Disable_PageMode(void);

/* Prints a text file with markup (.txt, .xml, .log or .ini), then resets the
 * printer: 1 printed, 0 not printed or no printer, -99 path or file refused. */
KV410DLL_API int KV410_iImprimirArquivo(char* path);
/* Prints the fiscal receipt of an XML document, a file (KV410_iImprimirXML)
 * or the text itself (KV410_iImprimirXMLString): protocol number and
 * authorisation time used when the document has none, receipt type (0 full,
 * 1 without items), CSC id token, CSC, copies, consumer name. A SAT sale or
 * cancellation prints here (1 printed); an NFC-e goes to libTKDRX.so (its
 * result, -27 when it can't be loaded); -99 refused or not parsed; 0 no
 * printer or a document of another kind. */
KV410DLL_API int KV410_iImprimirXML(char* path, const char* protocolo, char* dataAutorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome);
KV410DLL_API int KV410_iImprimirXMLString(char* xml, const char* protocolo, char* dataAutorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome);
/* Entries served by another library, loaded for each call (-27 when it or
 * its function can't be loaded). KV410_iImprimirXML_NFCe goes to
 * libTarvikImp.so: the NFC-e document (text or file name), protocol number,
 * authorisation time, receipt type, CSC id token, CSC, copies, consumer name,
 * amount paid; its result. KV410_iImprimeQRCode_TextoDireita goes to
 * libTKDRX.so: a QR code with the markup text at its right; its result. */
KV410DLL_API int KV410_iImprimirXML_NFCe(char* xml, const char* protocolo, char* dataAutorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome, char* valorPago);
KV410DLL_API int KV410_iImprimeQRCode_TextoDireita(char* qrcode, char* texto);

/* Cheques and documents on the slip station (printer model HRD only; other
 * models answer 0). Null pointers give -99.
 * KV410_iImprimeCheque(layout, value, payee, city, date, footer): layout 45
 * digits, value up to 14 digits ("1.234,56"), payee up to 45 bytes, city up
 * to 27, date DD/MM/YY or DD/MM/YYYY, footer up to 70. 1 printed, 0 not
 * printed or no printer, -27 a field refused, -99 no cheque inserted.
 * KV410_Ler_CMC7(out): out must hold 50 bytes (at most 49 are written: the
 * CMC-7 line, terminated). 1 read, 0 not read, -27 reading error reported by
 * the printer (out holds its raw reply), -99 no cheque inserted.
 * KV410_Autenticar_Doc(text): prints markup text on the inserted document.
 * 1 printed, 0 not printed, -99 no document inserted. */
KV410DLL_API int KV410_iImprimeCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape);
KV410DLL_API int KV410_Ler_CMC7(char* saida);
KV410DLL_API int KV410_Autenticar_Doc(char* texto);

/* Entries that answer without touching the printer. */
KV410DLL_API int KV410_regLinhasGuilhotina(void);
KV410DLL_API int KV410_regModoGaveta(void);
KV410DLL_API int KV410_regVelocidade(void);
KV410DLL_API int KV410_rStatusGuilhotina(void);
KV410DLL_API int KV410_regPortaComunicacao(void);
KV410DLL_API int KV410_iConfigurarGuilhotina(void);

#ifdef __cplusplus
}
#endif

#endif
