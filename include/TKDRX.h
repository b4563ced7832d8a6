/* Public interface of the second library (libTKDRX.so, soname libKV410.so).
 * Every name marked TKDRX_API is exported with C linkage and nothing else is:
 * the build makes the library's export list from these lines, so each
 * exported declaration stays on one line. */
#ifndef TKDRX_H
#define TKDRX_H

#define TKDRX_API __attribute__((visibility("default")))

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Configuration keys of "CONVERSOR.ini" ("BOBINA_XXMM" names the section of the configured paper width). */
TKDRX_API int DRX_LerParametroConfiguracaoDRX(const char* secao, const char* chave, char* saida, unsigned int tamanho);
TKDRX_API int DRX_AlterarParametroConfiguracaoDRX(const char* secao, const char* chave, const char* valor);

/* Printer detection block (40 bytes on 32-bit x86). */
typedef struct InformacoesImpressora {
  int32_t modelo;             /* 2 "KV-410", 1 "KV-210", -1 other, 0 not filled */
  const char* nomeModelo;
  const char* versaoFirmware;
  const char* reservado;
  const char* nomePorta;
  int32_t larguraImpressao;   /* dots */
  int32_t resolucao;          /* dots per inch */
  uint8_t indicadores;
  uint8_t livre[7];
  uint8_t estado[4];          /* as DRX_AtualizarEstadoOperacao writes it */
} InformacoesImpressora;

typedef void (*DRX_CallbackEventos)(void);

/* Status and detection. */
TKDRX_API int DRX_AtualizarEstadoOperacao(uint8_t* estado, unsigned int tamanho);
TKDRX_API int DRX_DetectarImpressora(InformacoesImpressora* info, unsigned int tamanho);
TKDRX_API void DRX_NotificarEventos(DRX_CallbackEventos callback);
TKDRX_API void DRX_EsperarPeloTerminoImpressao(void);

/* Paper and drawer. */
TKDRX_API void DRX_AbrirGavetaDinheiro(void);
TKDRX_API void DRX_AcionarCortadorPapel(void);
TKDRX_API void DRX_AvancarPapelBobina(unsigned int pontos);

/* Text format. Mode bits: 1 underline, 2 bold, 4 double height, 8 double width;
 * operation 0 adds, 1 removes, any other replaces. Fonts 0-5. */
TKDRX_API void DRX_DefinirModoImpressaoPadrao(int fonte, int modo);
TKDRX_API void DRX_SelecionarModoImpressaoPadrao(void);
TKDRX_API void DRX_AlterarModoImpressao(int bits, int operacao);
TKDRX_API void DRX_SelecionarFonteCaracteres(int fonte);
TKDRX_API void DRX_SelecionarTamanhoCaracter(int largura, int altura);
TKDRX_API void DRX_SelecionarConjuntoDeCaracteres(int codigo);
TKDRX_API void DRX_SelecionarMargemEsquerda(int pontos);
TKDRX_API void DRX_SelecionarLarguraAreaImpressao(int pontos);
TKDRX_API void DRX_SelecionarEspacamentoEntreCaracteres(int pontos);
TKDRX_API void DRX_SelecionarEspacamentoEntreLinhas(int pontos);
TKDRX_API void DRX_SelecionarAlinhamento(unsigned int alinhamento);
TKDRX_API void DRX_ImprimirTexto(const char* texto);

/* Page mode. */
TKDRX_API void DRX_SelecionarImpressaoPaginada(void);
TKDRX_API void DRX_RealizarImpressaoPaginada(void);
TKDRX_API void DRX_CancelarImpressaoPaginada(void);
TKDRX_API void DRX_DefinirAreaImpressaoModoPaginado(int x, int y, int largura, int altura);
TKDRX_API void DRX_DesenharLinha(int x1, int y1, int x2, int y2);
TKDRX_API void DRX_PreencherArea(int x1, int y1, int x2, int y2, int padrao);
TKDRX_API void DRX_RedefinirUnidadeMovimentacao(int unidade);
TKDRX_API void DRX_AjustarPosicaoHorizontalAbsoluta(unsigned int x);
TKDRX_API void DRX_AjustarPosicaoVerticalAbsoluta(int y);
TKDRX_API void DRX_DeslocamentoHorizontal(int pontos);
TKDRX_API void DRX_DeslocamentoVertical(int pontos);

/* Graphic image: rows of (largura + 7) / 8 bytes, leftmost dot in the high bit. */
TKDRX_API int DRX_ImprimirImagemGrafica(int modo, unsigned int largura, int altura, const char* dados);

/* Barcodes (types 0-8) and QR code settings; a length of 0 reads up to the terminating zero. */
TKDRX_API void DRX_QRCodeSelecionarModelo(int modelo);
TKDRX_API void DRX_QRCodeSelecionarNivelCorrecaoErro(int nivel);
TKDRX_API void DRX_QRCodeSelecionarTamanhoModulo(int tamanho);
TKDRX_API void DRX_SelecionarAlturaCodigoBarras(int altura);
TKDRX_API void DRX_SelecionarLarguraCodigoBarras(int largura);
TKDRX_API int DRX_ImprimirCodigoBarras(unsigned int tipo, const char* dados, int tamanho);

/* Macros. */
TKDRX_API void DRX_DefinirMacro(void);
TKDRX_API void DRX_GravarMacro(void);
TKDRX_API void DRX_ExecutarMacro(void);

/* Accepted without support. */
TKDRX_API int DRX_LerMICR(char* buffer, unsigned int tamanho);
TKDRX_API int DRX_CancelarEsperaDeDocumento(void);
TKDRX_API int DRX_PreencherCheque(const char* arg1, const char* arg2, const char* arg3, const char* arg4);
TKDRX_API int DRX_AutenticarDocumento(const char* texto);
TKDRX_API void DRX_ImprimirCabecalhoDocumento(void);
TKDRX_API void DRX_ImprimirLogomarca(void);
TKDRX_API void DRX_ImprimirCampo(int arg1, int arg2, const char* arg3);

/* ---- Fiscal documents ---- */

/* The NFC-e option block of DRX_ImprimirDocumentoFiscal; its size is passed
   with it and must be sizeof(OpcoesNFCe) (24 bytes on 32-bit x86). */
typedef struct OpcoesNFCe {
  int tipo;                        /* 1: NFC-e */
  const char* cIdToken;            /* CSC token identifier, 1 to 6 digits */
  const char* csc;                 /* the CSC; only hashed, never printed */
  const char* protocolo;           /* authorisation protocol when the document has none; null or "" */
  const char* dataHoraAutorizacao; /* AAAA-MM-DDTHH:MM:SS, required with protocolo */
  const char* valorPago;           /* amount paid, '.' or ',' decimals; null for none */
} OpcoesNFCe;

/* Flags of DRX_ImprimirDocumentoFiscal, read for an NFC-e only. */
#define DRX_NFCE_OMITIR_ITENS 1
#define DRX_NFCE_SEM_VIA_1 2
#define DRX_NFCE_SEM_VIA_2 4
#define DRX_NFCE_CONSUMIDOR 8
#define DRX_NFCE_SEM_CORTE 16

/* A BMP file: the threshold of its conversion and the scale divisor in percent
   (50 doubles the width). */
TKDRX_API int DRX_ImprimirImagemDoArquivo(const char* arquivo, int limiar, int escala);

/* A CF-e sale or cancellation or an NFC-e, as XML text or a file name. */
TKDRX_API int DRX_ImprimirDocumentoFiscal(const char* documento, OpcoesNFCe* bloco, unsigned int tamanho, int flags,
                                          int reservado);

/* Print jobs: output collected instead of printed, saved as raw bytes or as a
 * 1-bit BMP, or kept in the spooler (ids 2-64; the reserved arguments are not
 * read). Codes: 0 done, 3 null name, 7 output file not written, 8 input file
 * unreadable, 9 spooler full, 12 no image made, 1 not available. */
TKDRX_API void DRX_IniciarTrabalhoImpressao(void);
TKDRX_API void DRX_CancelarTrabalhoImpressao(void);
TKDRX_API int DRX_SalvarTrabalhoImpressaoEmArquivo(const char* arquivo);
TKDRX_API int DRX_SalvarTrabalhoImpressaoComoImagem(const char* arquivo);
TKDRX_API int DRX_EnviarTrabalhoImpressaoParaSpooler(int reservado, int* id);
TKDRX_API int DRX_EnviarArquivoParaSpooler(const char* arquivo, int reservado, int* id);
TKDRX_API int DRX_ObterEstadoDocumentoEmSpooler(int id);
TKDRX_API int DRX_ReimprimirDocumentoEmSpooler(int id);
TKDRX_API int DRX_CancelarImpressaoDocumentoEmSpooler(int id);
TKDRX_API int DRX_ReimprimirUltimoDocumento(void);
TKDRX_API void DRX_EsvaziarSpooler(void);

/* Compatibility entries, declared exactly as the first library declares them
 * (include/KV410DLL.h; the NFC-e entry's flag is an int here), so a program
 * written for that library links against this one. Codes: 1 done, 0 not done
 * (no printer, no image, no fiscal document), -99 refused argument, -27 file
 * not readable or document/PDF not printable, -8 image not loadable. */
TKDRX_API int KV410_eBuscarPortaVelocidade(void);
TKDRX_API int KV410_fecharPorta(void);
TKDRX_API int KV410_iAcionarGaveta(void);
/* Position 1 error, 2 online, 3 paper present, 4 always 1, 5 cover open,
 * 6 paper not near its end, 7 drawer sensor clear, 8 always 0; modo other
 * than 0 writes '0' or '1' and a zero, 0 writes a 32-bit int. */
TKDRX_API int KV410_rConsultaStatusImpressora(int tipo, int modo, char* saida);
TKDRX_API int KV410_rStatusGaveta(char* saida);
TKDRX_API int KV410_regCodePageAutomatico(const char* flag);
TKDRX_API int KV410_regEnterFinal(const char* flag);
TKDRX_API int KV410_regTabulacao(char* lista);
TKDRX_API int KV410_iImprimirTexto(char* texto);
TKDRX_API int KV410_iImprimirArquivo(char* path);
/* mode '0' threshold, '1' dithering. */
TKDRX_API int KV410_iCarregarBMPMemoria(char* path, int mode);
TKDRX_API int KV410_iImprimirBMPMemoria(void);
/* A BMP file, or a PDF through Ghostscript when the name holds ".pdf". */
TKDRX_API int KV410_iImprimirBMP(char* path);
TKDRX_API int KV410_iImprimirImagem(char* path);
/* A CF-e sale or cancellation or an NFC-e, as XML text or a file name (both
 * entries take either): the protocol number and its time AAAA-MM-DDTHH:MM:SS
 * printed when the document has none, omitirItens 1 leaves the items out, the
 * CSC token identifier (1 to 6 digits) and the CSC (only hashed), vias 0
 * consumer, 1 establishment, 2 both; the flag is not read. */
TKDRX_API int KV410_iImprimirXML(char* path, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken, char* csc, int vias, bool indicador);
TKDRX_API int KV410_iImprimirXMLString(char* xml, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken, char* csc, int vias, bool indicador);
/* The same with the amount paid ('.' or ',' decimals, null for none); the
 * first library hands its NFC-e documents to this entry. include/KV410DLL.h
 * declares its own entry of this name with a bool flag: a unit including
 * both headers renames one of the two with a macro. */
TKDRX_API int KV410_iImprimirXML_NFCe(char* documento, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken, char* csc, int vias, int indicador, char* valorPago);
TKDRX_API int KV410_iImprimeCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape);
TKDRX_API int KV410_Consulta_UltimaImpressao(void);
/* saida must hold 10 bytes: at most 9 characters and a zero. */
TKDRX_API int KV410_ModeloImpressora(char* saida);
TKDRX_API int KV410_Ler_CMC7(char* saida);
TKDRX_API int KV410_Autenticar_Doc(char* texto);
TKDRX_API int KV410_ConsultaNumeroSerie(char* saida);
TKDRX_API int KV410_regLinhasGuilhotina(void);
TKDRX_API int KV410_regModoGaveta(void);
TKDRX_API int KV410_regPortaComunicacao(void);
TKDRX_API int KV410_regVelocidade(void);
TKDRX_API int KV410_rStatusGuilhotina(void);
TKDRX_API int KV410_iConfigurarGuilhotina(void);
/* Module size 1-16 of the QR code beside text, until the next fiscal print. */
TKDRX_API void KV410_setSize_Qrcode(int tamanho);
TKDRX_API int KV410_iImprimeQRCode_TextoDireita(char* textoQR, char* texto);

#ifdef __cplusplus
}
#endif

#endif
